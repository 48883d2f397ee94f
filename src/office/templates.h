// The pages' mustache templates, their style sheet and script, all built
// into the program: it needs no file of its own and loads nothing from
// another site. Every {{value}} is escaped for HTML by the renderer; no
// template uses the unescaped {{{ }}} form.
#pragma once

#include <map>
#include <string>

namespace tamarek::office {

// The templates by name; "head" and "foot" are the partials every page uses.
const std::map<std::string, std::string>& templates();
// The files under /static/, by name.
struct StaticFile {
    std::string type;
    std::string body;
};
const std::map<std::string, StaticFile>& staticFiles();

}  // namespace tamarek::office
