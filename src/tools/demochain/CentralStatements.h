#pragma once

#include <QString>
#include <QStringList>

class TDMBase;

// The statements of a central script: the pieces between the statement
// limits, without those that hold only blanks.
QStringList CentralStatements(const QStringList &scriptLines);

// A central statement as the central MariaDB runs it. The central scripts
// carry two Firebird forms that the chain translates, and only these:
// - GEN_ID(generator, step) in an INSERT INTO table: the table's highest ID
//   plus the step (read when the statement runs);
// - EXECUTE PROCEDURE name(arguments): CALL name(arguments) when the central
//   database has that procedure; without it the statement has nothing to do
//   centrally and the answer is empty, with the reason in `skipped`.
// Everything else, texts in quotes included, is left as it is.
QString TranslateForCentral(TDMBase &central, const QString &statement, QString &skipped);
