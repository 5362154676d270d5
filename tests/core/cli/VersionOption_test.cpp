/*
 * Checks that --version prints "kcentral-cli" and the major.minor.release version only when it is
 * the sole argument, and that in any other place it is rejected with exit code 64 and nothing on
 * standard output.
 */
#include "CliProgram.h"
#include "foundation/ProgramVersion.h"

#include <gtest/gtest.h>

TEST(CliVersion, PrintsTheProgramVersionOnlyWhenItIsTheOnlyArgument)
{
    const CliProgram cli;
    const CliProgram::Result run = cli.Run({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("kcentral-cli ") + ProgramVersionText() + QLatin1Char('\n'));
    EXPECT_TRUE(run.err.isEmpty());
    // The text joins the three version constants with dots.
    EXPECT_EQ(ProgramVersionText(),
              QStringLiteral("%1.%2.%3").arg(kProgramVersionMajor).arg(kProgramVersionMinor).arg(kProgramVersionRelease));

    // Anywhere else it is an unknown option.
    for (const QStringList &args : {QStringList{QStringLiteral("--version"), QStringLiteral("check")},
                                    QStringList{QStringLiteral("--yes"), QStringLiteral("--version")}}) {
        const CliProgram::Result other = cli.Run(args);
        EXPECT_EQ(other.exitCode, 64) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(other.out.isEmpty());
    }
}
