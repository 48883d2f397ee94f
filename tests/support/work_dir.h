// A fresh folder that is the working folder for a test's lifetime, as the
// shop's working folder is for the desk: the case file and the receipt's
// layout are looked up in it by their relative names.
#pragma once

#include "store/case_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace tamarek::testing {

class WorkDir {
public:
    WorkDir() : previous_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~WorkDir() { QDir::setCurrent(previous_); }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    // The working folder from before the test, for a test that must leave this one early.
    const QString& previous() const { return previous_; }

    QString caseFilePath() const {
        return filePath(QString::fromUtf8(reinterpret_cast<const char*>(kCaseFileName.u8string().c_str())));
    }
    // The case file's bytes; empty when there is none.
    QByteArray caseFileBytes() const {
        QFile f(caseFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
    QString previous_;
};

}  // namespace tamarek::testing
