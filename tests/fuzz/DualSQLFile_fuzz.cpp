// The dual-SQL file loader (".csf"): a file in UTF-8 is refused; a file that
// loads is written back by the saver's own lines and loads again as the same
// two scripts and destination (or the saver refuses a line it could not
// store), so what the editor shows is what it sends and saves.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "RecordingOperator.h"
#include "foundation/Errors.h"
#include "foundation/Utf8Text.h"
#include "sqleditor/DualSQLFile.h"

KC_FUZZ_TARGET(DualSQLFile)
{
    const QByteArray bytes = FuzzBytes(data, size);
    TDualSQLFile file;
    try {
        file = ReadDualSQLFile(FuzzFile(QStringLiteral("pair.csf"), bytes));
    } catch (const EKCentralError &) {
        return 0;
    }
    FuzzCheck(!IsUtf8Text(bytes), "a file in UTF-8 was loaded");
    FuzzCheck(!file.HasDestination || QString::number(file.Destination) == QString::number(file.DestinationText.toInt()),
              "the destination is not the number written: " + Utf8(file.DestinationText));

    RecordingOperator ui;
    ui.answer = TMsgDlgBtn::mbYes;
    const QString copy = FuzzFolder() + QStringLiteral("/copy.csf");
    try {
        if (!SaveDualSQLFile(ui, copy, file.MySQL, file.Destination, file.Firebird))
            return 0;
    } catch (const EKCentralError &) {
        return 0; // a line holding a tag of the file, refused before anything is written
    }
    const TDualSQLFile again = ReadDualSQLFile(copy);
    FuzzCheck(again.MySQL == file.MySQL, "the MySQL script does not come back as it was");
    FuzzCheck(again.Firebird == file.Firebird, "the Firebird script does not come back as it was");
    FuzzCheck(again.HasDestination && again.Destination == file.Destination, "the destination does not come back");
    return 0;
}
