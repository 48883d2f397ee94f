// "Report Preview": the generated receipt in a modal, maximized window that
// opens at 60 %. The clerk pages through it, zooms, saves it as PDF or as
// one PNG per page, and prints it after the "Output Options" dialog.
#pragma once

#include "report/rendered_page.h"
#include "report/window_hook.h"

#include <QDialog>

#include <vector>

class QLabel;
class QAction;

namespace tamarek::report {

class PageView;

// How the window and its messages name what it shows. The desk's receipt
// keeps the titles it has always had; another document (the case board's
// settlement record) names itself.
struct PreviewWords {
    QString title = QStringLiteral("Report Preview");
    QString outputOptions = QStringLiteral("Output Options");
    QString document = QStringLiteral("A nyugta");  // the toolbar's tips, the save and print messages
};

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    inline static const QString kTitle = QStringLiteral("Report Preview");
    static constexpr int kStartZoom = 60;

    PreviewWindow(std::vector<RenderedPage> pages, QString documentName, QWidget* parent = nullptr,
                  ReceiptWindowHook hook = {}, PreviewWords words = {});

    // Shows the window maximized and returns when the clerk closes it.
    void showModal();

    int pageCount() const { return static_cast<int>(pages_.size()); }
    int currentPage() const { return current_; }  // from 0
    int zoomPercent() const;
    void showPage(int index);
    void zoomIn();
    void zoomOut();
    // Writes a PDF, or PNG files for a name ending in ".png"; throws Error.
    QStringList saveAs(const QString& path) const;

public slots:
    void save();   // asks for a file name, then saveAs(); a failure shows a warning
    void print();  // "Output Options", then the printer

private:
    void setZoom(int percent);
    void refresh();

    std::vector<RenderedPage> pages_;
    QString documentName_;
    ReceiptWindowHook hook_;
    PreviewWords words_;
    int current_ = 0;
    PageView* view_;
    QLabel* pageLabel_;
    QLabel* zoomLabel_;
    QAction* first_;
    QAction* previous_;
    QAction* next_;
    QAction* last_;
};

}  // namespace tamarek::report
