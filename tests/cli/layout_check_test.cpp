// tamarek-cases layout-check, started as a shop starts it after editing its
// "Project1.rav": every problem on a line of its own and exit 1, a clean
// layout in one line and exit 0, a file it cannot read on standard error and
// exit 2. What each problem says is pinned in tests/report/layout_problems_test.cpp.
#include "cases_program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tamarek {
namespace {

using testing::Outcome;
using testing::start;

const QString kShipped = QStringLiteral(TAMAREK_SHARE_DIR "/Project1.rav");

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

TEST(LayoutCheck, TheShippedLayoutInTheWorkingFolderHasNoProblems) {
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(kShipped, dir.filePath("Project1.rav")));
    const Outcome r = start({"layout-check"}, dir.path());
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QByteArray("Project1.rav: no problems\n"));
    EXPECT_EQ(r.err, QByteArray());
}

TEST(LayoutCheck, EveryProblemIsALineAndTheExitStatusIs1) {
    QTemporaryDir dir;
    writeFile(dir.filePath("bolt.rav"), R"({"format": "tamarek-report", "version": 1, "reports": [
 {"name": "Átvétel", "page": {"size": "A4"}, "items": [
  {"type": "text", "x": 0, "y": 0, "w": 50, "h": 5, "font": {"size": "12pt"}},
  {"type": "circle", "x": 0, "y": 0, "w": 5, "h": 5}]}]})");
    const Outcome r = start({"layout-check", "bolt.rav"}, dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, QByteArray("bolt.rav:3:70: reports[0].items[0].font.size: expected a number above 0 and up to "
                                "500, found \"12pt\"\n"
                                "bolt.rav:4:12: reports[0].items[1].type: expected one of \"text\", \"line\", \"box\", "
                                "\"image\", \"barcode\", found \"circle\"\n"));
    EXPECT_EQ(r.err, QByteArray());
}

// The command runs without a window system, yet reads pictures as the desk
// does: a JPEG logo is no problem.
TEST(LayoutCheck, AnEmbeddedJpegLogoIsReadWithoutADisplay) {
    QTemporaryDir dir;
    const QByteArray jpeg =
        "/9j/4AAQSkZJRgABAQEAZABkAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5"
        "PTgyPC4zNDL/2wBDAQkJCQwLDBgNDRgyIRwhMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjL/wAAR"
        "CAAIAAgDASIAAhEBAxEB/8QAHwAAAQUBAQEBAQEAAAAAAAAAAAECAwQFBgcICQoL/8QAtRAAAgEDAwIEAwUFBAQAAAF9AQIDAAQRBRIhMUEG"
        "E1FhByJxFDKBkaEII0KxwRVS0fAkM2JyggkKFhcYGRolJicoKSo0NTY3ODk6Q0RFRkdISUpTVFVWV1hZWmNkZWZnaGlqc3R1dnd4eXqDhIWG"
        "h4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uHi4+Tl5ufo6erx8vP09fb3+Pn6/8QAHwEAAwEBAQEB"
        "AQEBAQAAAAAAAAECAwQFBgcICQoL/8QAtREAAgECBAQDBAcFBAQAAQJ3AAECAxEEBSExBhJBUQdhcRMiMoEIFEKRobHBCSMzUvAVYnLRChYk"
        "NOEl8RcYGRomJygpKjU2Nzg5OkNERUZHSElKU1RVVldYWVpjZGVmZ2hpanN0dXZ3eHl6goOEhYaHiImKkpOUlZaXmJmaoqOkpaanqKmqsrO0"
        "tba3uLm6wsPExcbHyMnK0tPU1dbX2Nna4uPk5ebn6Onq8vP09fb3+Pn6/9oADAMBAAIRAxEAPwDi6KKK+ZP3E//Z";
    writeFile(dir.filePath("Project1.rav"),
              R"({"format": "tamarek-report", "version": 1, "reports": [{"name": "R", "page": {"size": "A5"},
                  "items": [{"type": "image", "x": 0, "y": 0, "w": 20, "h": 20, "data": ")" +
                  jpeg + R"("}]}]})");
    const Outcome r = start({"layout-check"}, dir.path());
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_EQ(r.out, QByteArray("Project1.rav: no problems\n"));
}

TEST(LayoutCheck, AFileThatIsNotThereIsExit2WithItsFullPath) {
    QTemporaryDir dir;
    const Outcome r = start({"layout-check"}, dir.path());
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, QByteArray());
    EXPECT_EQ(r.err, "tamarek-cases: The following reporting project does not exist: \"" +
                         QDir::toNativeSeparators(QDir(dir.path()).absoluteFilePath("Project1.rav")).toUtf8() + "\"\n");

    const Outcome two = start({"layout-check", "a.rav", "b.rav"}, dir.path());
    EXPECT_EQ(two.code, 2);
    EXPECT_EQ(two.out, QByteArray());
}

}  // namespace
}  // namespace tamarek
