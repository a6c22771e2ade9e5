// The lines of --lint as compilers write them, its summary and its exit status.
#include "app/lint_report.h"

#include <gtest/gtest.h>

namespace pellastrovin {
namespace {

const LintFinding kWarning{42, 20, LintSeverity::kWarning, LintKind::kTypeCodeCase, "sim"};
const LintFinding kError{17, 13, LintSeverity::kError, LintKind::kNoHoursPoint, "no point"};

TEST(LintReport, WritesFindingsAsFileLineColumnAndCountsThem) {
  EXPECT_EQ(lintFindingLine("IFR.DAT", kError), "IFR.DAT:17:13: error: no point\n");
  EXPECT_EQ(lintFindingLine("ifr.dat", kWarning), "ifr.dat:42:20: warning: sim\n");

  struct Case {
    std::vector<LintFinding> findings;
    std::string summary;
    int status;
  };
  for (const Case& c : {
           Case{{}, "IFR.DAT: 0 errors, 0 warnings\n", 0},
           Case{{kWarning}, "IFR.DAT: 0 errors, 1 warning\n", 1},
           Case{{kWarning, kWarning, kWarning}, "IFR.DAT: 0 errors, 3 warnings\n", 1},
           Case{{kError, kWarning, kWarning, kWarning}, "IFR.DAT: 1 error, 3 warnings\n", 2},
           Case{{kError, kError}, "IFR.DAT: 2 errors, 0 warnings\n", 2},
       }) {
    EXPECT_EQ(lintSummaryLine("IFR.DAT", c.findings), c.summary);
    EXPECT_EQ(lintExitCode(c.findings), c.status) << c.summary;
  }
}

}  // namespace
}  // namespace pellastrovin
