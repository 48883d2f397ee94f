// The named text parameters a report prints, and the {{name}} placeholders
// that pull them into the layout's texts.
#pragma once

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace tamarek::report {

// The project's parameter list. Setting a name to an empty text removes it,
// so it prints as nothing; values stay until they are set again.
class ReportParameters {
public:
    void set(const QString& name, const QString& value);
    // The value, or an empty text for a parameter that is not set.
    QString value(const QString& name) const;
    bool contains(const QString& name) const;
    int size() const { return static_cast<int>(values_.size()); }

private:
    std::vector<std::pair<QString, QString>> values_;  // in the order first set
};

// Replaces every {{name}} (blanks inside the braces ignored) by lookup(name).
// One pass: a value that itself holds "{{...}}" is printed as it stands. A
// "{{" without its "}}" is printed as it stands too.
QString expandPlaceholders(const QString& text, const std::function<QString(const QString&)>& lookup);

}  // namespace tamarek::report
