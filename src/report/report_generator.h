// Turns a report and its parameters into pages.
//
// Texts are drawn as plain text and never cut. A text that is too long for
// its box is set smaller (down to 60 % of its size) until it fits, and drawn
// past its box when even that is not enough. A text marked to flow keeps its
// size instead: what does not fit goes on in the continuation area of as many
// further pages as it needs, each carrying the continuation's own items
// (a heading that repeats the case, say). Every copy of the report gets its
// full set of pages, one copy after the other.
//
// The page count is known once the generator is constructed; pages are then
// made one at a time so a status window can show progress and stop early.
#pragma once

#include "report/rendered_page.h"
#include "report/report_parameters.h"
#include "report/report_project.h"

#include <QString>

#include <vector>

namespace tamarek::report {

class ReportGenerator {
public:
    // Keeps a reference to `report`, which must outlive the generator, and a
    // copy of the parameters as they are now.
    ReportGenerator(const Report& report, ReportParameters params);

    int pageCount() const { return static_cast<int>(plan_.size()); }
    RenderedPage page(int index) const;
    std::vector<RenderedPage> allPages() const;

    // A piece of a flowing text placed on a page: its part of the item's
    // expanded text, from `top` (dots, page coordinates).
    struct Segment {
        int item;
        QString text;
        double top;
    };

private:
    struct PagePlan {
        int copy;
        int pageInCopy;  // from 1; every page after the first is a continuation page
        int pagesInCopy;
        std::vector<Segment> segments;
    };

    void planCopy(int copy);
    // With `lineBreaks`, CR LF, CR and LF become line separators for layout.
    QString expand(const QString& text, const PagePlan& plan, bool lineBreaks = true) const;
    QString copyName(int copy) const;

    const Report& report_;
    ReportParameters params_;
    std::vector<PagePlan> plan_;
};

// The font of a text item at `sizePt`, in layout dots.
QFont layoutFont(const FontStyle& style, double sizePt);

}  // namespace tamarek::report
