// The pages the preview's tests show, save and print: three, each saying
// which it is, on A5 so that a wrong page size shows.
#pragma once

#include "report/report_generator.h"
#include "report/report_project.h"

#include <vector>

namespace tamarek::report::testing {

inline std::vector<RenderedPage> threePages() {
    static const Project project = parseProject(R"({"format": "tamarek-report", "version": 1, "reports": [{
        "name": "Próba", "page": {"size": "A5"}, "copies": ["első lap", "második lap", "harmadik lap"],
        "items": [{"type": "text", "x": 10, "y": 10, "w": 100, "h": 10, "text": "{{$copy}} {{sorszam}}"}]}]})");
    ReportParameters params;
    params.set("sorszam", "77");
    return ReportGenerator(project.activeReport(), params).allPages();
}

}  // namespace tamarek::report::testing
