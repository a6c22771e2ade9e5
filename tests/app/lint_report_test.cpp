// The lines of --lint as compilers write them, its summary and its exit status.
#include "app/lint_report.h"

#include <gtest/gtest.h>

namespace pellastrovin {
namespace {

// Pins how a finding becomes one line of file, line, column, severity and text, and how the two
// counts become the summary line and the exit status.
TEST(LintReport, WritesFindingsAsFileLineColumnAndCountsThem) {
  // The two texts are joined as they stand, so the second brings its own separator: "no point" and
  // "; stops" give "no point; stops".
  const LintFinding error{17,         13,        LintSeverity::kError, LintKind::kNoHoursPoint,
                          "no point", "; stops", std::nullopt};
  const LintFinding warning{42, 20,          LintSeverity::kWarning, LintKind::kTypeCodeCase, "sim",
                            "", std::nullopt};
  EXPECT_EQ(lintFindingLine("IFR.DAT", error), "IFR.DAT:17:13: error: no point; stops\n");
  EXPECT_EQ(lintFindingLine("ifr.dat", warning), "ifr.dat:42:20: warning: sim\n");

  struct Case {
    std::size_t errors;
    std::size_t warnings;
    std::string summary;
    int status;
  };
  for (const Case& c : {
           Case{0, 0, "IFR.DAT: 0 errors, 0 warnings\n", 0},
           Case{0, 1, "IFR.DAT: 0 errors, 1 warning\n", 1},
           Case{0, 3, "IFR.DAT: 0 errors, 3 warnings\n", 1},
           Case{1, 3, "IFR.DAT: 1 error, 3 warnings\n", 2},
           Case{2, 0, "IFR.DAT: 2 errors, 0 warnings\n", 2},
       }) {
    const LintSummary summary{"IFR.DAT", c.errors, c.warnings};
    EXPECT_EQ(lintSummaryLine(summary), c.summary);
    // Errors outrank warnings: 1 error with 3 warnings exits 2, warnings alone exit 1 whatever
    // their number.
    EXPECT_EQ(lintExitCode(summary), c.status) << c.summary;
  }
}

}  // namespace
}  // namespace pellastrovin
