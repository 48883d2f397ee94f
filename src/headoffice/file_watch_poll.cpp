// Systems without a change notification the sync knows: the periodic check
// alone.
#include "headoffice/file_watch.h"

#include "headoffice/stop_signal.h"

namespace tamarek::headoffice {

FileWatch::FileWatch(const std::filesystem::path& caseFile) : file_(caseFile), target_(caseFile) {}
FileWatch::~FileWatch() = default;

void FileWatch::waitForChange(std::chrono::milliseconds fallback, const StopSignal& stop) { stop.sleepFor(fallback); }

}  // namespace tamarek::headoffice
