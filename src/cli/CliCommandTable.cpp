/*
 * Holds the table that drives parsing and help. Each entry gives a command's name, usage synopsis,
 * one-line summary, long help text, its own options, the allowed count of positional arguments and
 * the function that runs it. The table and the global option list are built once, as
 * function-local statics, and returned by reference. The command and option pointers handed out by
 * the lookups therefore stay valid for the program's lifetime. The parser consults the chosen
 * command's options before the global ones, and the help printer walks the table in its order.
 */
#include "CliCommandTable.h"

namespace {

// Shared by apply, apply-file and fetch; its empty value placeholder makes it a switch.
const CliOption kDryRun{QStringLiteral("--dry-run"), {},
                        QStringLiteral("преглед: прилага, без да запази нищо, и показва какво би се изпратило")};
// Shared by the same three commands. The parser accepts any word as its value, and
// CliRunOptions::Take rejects anything other than text or json. requests declares its own
// "--format" entry with a different help line.
const CliOption kFormat{QStringLiteral("--format"), QStringLiteral("text|json"),
                        QStringLiteral("вид на обобщението (при json дневникът отива в потока за грешки)")};

} // namespace

// Entries are aggregates in field order: name, synopsis, summary, help, options, minArgs, maxArgs,
// run. The positional ranges are: check 0..0, scan 1..1, apply 1..1, apply-file 1..1, fetch 0..0,
// history 1..any, requests 0..2, env 2..3, sql-send 0..0, sql-pack 1..1, verify-scripts 0..0, pack
// 2..any, unpack 2..2 and protocol 2..3. Words such as "periods", "get" or "show" reach the run
// function as positional arguments. The parser checks only option names and these counts, so it
// makes no option required.
const QList<CliCommand> &CliCommandTable()
{
    // The order of these entries is the order of the command list in the general help.
    static const QList<CliCommand> table = {
        {QStringLiteral("check"), {}, QStringLiteral("проверява връзката с базата данни"),
         QStringLiteral("Свързва се с централната база данни по настройките на kcentral_config.ini, създава "
                        "таблицата на периодите на историята, ако липсва, и отпечатва „OK“."),
         {}, 0, 0, RunCheckCommand},
        {QStringLiteral("scan"), QStringLiteral("ПАПКА"),
         QStringLiteral("изброява файловете за актуализация на ПАПКА в реда на прилагане"),
         QStringLiteral("Изброява папката, както я показва главният прозорец, по един ред на файл с полета, "
                        "разделени с табулация: буква на състоянието („N“ или „Z“ – за прилагане, „O“ или „D“ – не е "
                        "по-нов от базата), позиция, номер и име на вида, дата на актуализацията (дд.мм.гггг), 1 ако е "
                        "от zip пакет, индекс на добавката, име на файла, пълен път.\n"
                        "Позициите се броят от 0; това са позициите, които приема „apply --select“.\n"
                        "Докато има неприключени системни заявки, папката не се изброява."),
         {}, 1, 1, RunScanCommand},
        {QStringLiteral("apply"), QStringLiteral("ПАПКА [--select i,j,...] [--force] [--dry-run] [--format text|json]"),
         QStringLiteral("прилага новите файлове на ПАПКА"),
         QStringLiteral("Прилага файловете на ПАПКА, отбелязани „N“ или „Z“, както „&Прилагане“ в прозореца, и "
                        "отпечатва всеки ред от дневника на процеса.\n"
                        "Позициите на „--select“ се броят от 0, както ги показва „scan“.\n"
                        "Добавка (.FIX) от папка не се прилага оттук: приложете я с „apply-file“ като файл .FXC."),
         {{QStringLiteral("--select"), QStringLiteral("i,j,..."),
           QStringLiteral("прилага само редовете на тези позиции (от 0), в дадения ред")},
          {QStringLiteral("--force"), {},
           QStringLiteral("прилага и избран ред, отбелязан „O“ или „D“ (не по-нов от данните в базата)")},
          kDryRun, kFormat},
         1, 1, RunApplyCommand},
        {QStringLiteral("apply-file"), QStringLiteral("ФАЙЛ [--dry-run] [--format text|json]"),
         QStringLiteral("прилага един файл за актуализация"),
         QStringLiteral("Прилага един файл според вида, който показва името му, както прилагането на единичен файл "
                        "в прозореца, и завършва с „OK!“.\n"
                        "Добавките се прилагат като файлове с разширение „.FXC“; файл „.FIX“ се отказва."),
         {{QStringLiteral("--force"), {},
           QStringLiteral("прилага и списък, който би оставил по-малко от половината активни редове в таблицата си")},
          kDryRun, kFormat},
         1, 1, RunApplyFileCommand},
        {QStringLiteral("fetch"), QStringLiteral("[--apply | --dry-run] [--format text|json]"),
         QStringLiteral("сваля новите файлове от сървъра за актуализации"),
         QStringLiteral("Сваля новите файлове от сървъра за актуализации, както „От Интернет“ в прозореца, и "
                        "изброява сваленото: буква на състоянието, табулация, име на файла.\n"
                        "С --dry-run прилага новите файлове като преглед, без да запише нищо, и показва какво биха "
                        "променили; --format се дава с --apply или --dry-run."),
         {{QStringLiteral("--apply"), {}, QStringLiteral("прилага след това новите файлове")}, kDryRun, kFormat}, 0, 0,
         RunFetchCommand},
        {QStringLiteral("history"), QStringLiteral("periods | list ПАПКА | apply ФАЙЛ... | fetch [--apply]"),
         QStringLiteral("историята на НЗОК: периоди, файлове, прилагане, сваляне"),
         QStringLiteral("periods – записаните полумесечни периоди;\n"
                        "list ПАПКА – файловете с данни за историята (*.nhfz.zip): буква, период, име;\n"
                        "apply ФАЙЛ... – прилага ги (изход 1, ако някой завърши „с грешки“);\n"
                        "fetch – сваля файловете на периодите, които още не са записани."),
         {{QStringLiteral("--apply"), {}, QStringLiteral("(с fetch) прилага и свалените файлове")}}, 1,
         CliCommand::kAnyCount, RunHistoryCommand},
        {QStringLiteral("requests"),
         QStringLiteral("[--pending] [--pharmacy НОМЕР] [--since ДАТА] [--limit N] [--format text|json] | show НОМЕР"),
         QStringLiteral("докъде са стигнали заявките до аптеките (само чете)"),
         QStringLiteral("Показва заявките от най-новата към по-старите: номер, дата, вид и действие, забележка, "
                        "файлът за актуализация, от който са, и в колко аптеки са доставени и в колко чакат; след "
                        "тях за всяка аптека колко заявки чакат и най-старата от тях.\n"
                        "show НОМЕР – двата скрипта на заявка за системна операция или копието на обекта.\n"
                        "Командата само чете: не променя нищо."),
         {{QStringLiteral("--pending"), {},
           QStringLiteral("само неприключените или недоставените до всички аптеки (с --pharmacy: до тази аптека)")},
          {QStringLiteral("--pharmacy"), QStringLiteral("НОМЕР"), QStringLiteral("само заявките за тази аптека")},
          {QStringLiteral("--since"), QStringLiteral("ДАТА"),
           QStringLiteral("само заявките от тази дата (дд.мм.гггг или гггг-мм-дд) нататък")},
          {QStringLiteral("--limit"), QStringLiteral("N"),
           QStringLiteral("най-новите N заявки (по подразбиране 500; 0 за всички)")},
          {QStringLiteral("--format"), QStringLiteral("text|json"), QStringLiteral("вид на изхода")}},
         0, 2, RunRequestsCommand},
        {QStringLiteral("env"), QStringLiteral("get ИМЕ [ПО_ПОДРАЗБИРАНЕ] | set ИМЕ СТОЙНОСТ"),
         QStringLiteral("чете или записва централна променлива"),
         QStringLiteral("get ИМЕ – отпечатва централната променлива ИМЕ; ако липсва, това е грешка.\n"
                        "get ИМЕ ПО_ПОДРАЗБИРАНЕ – ако променливата липсва, ЗАПИСВА я в базата със стойността "
                        "ПО_ПОДРАЗБИРАНЕ (както програмата чете своите променливи) и я отпечатва.\n"
                        "set ИМЕ СТОЙНОСТ – записва стойността."),
         {}, 2, 3, RunEnvCommand},
        {QStringLiteral("sql-send"),
         QStringLiteral("--mysql ФАЙЛ --firebird ФАЙЛ [--dest НОМЕР] [--remark ТЕКСТ] | --csf ФАЙЛ [--remark ТЕКСТ]"),
         QStringLiteral("изпраща два скрипта като заявка за системна операция"),
         QStringLiteral("Изпраща скрипта за централната база (MySQL) и скрипта за аптеките (Firebird) като заявка за "
                        "системна операция, както изпращането от SQL редактора, и отпечатва номера на заявката."),
         {{QStringLiteral("--mysql"), QStringLiteral("ФАЙЛ"), QStringLiteral("скриптът за централната база")},
          {QStringLiteral("--firebird"), QStringLiteral("ФАЙЛ"), QStringLiteral("скриптът за аптеките")},
          {QStringLiteral("--csf"), QStringLiteral("ФАЙЛ"), QStringLiteral("файл с двоен SQL на SQL редактора")},
          {QStringLiteral("--dest"), QStringLiteral("НОМЕР"),
           QStringLiteral("аптеката получател; 0 (по подразбиране) – всички аптеки")},
          {QStringLiteral("--remark"), QStringLiteral("ТЕКСТ"), QStringLiteral("бележка към заявката")}},
         0, 0, RunSqlSendCommand},
        {QStringLiteral("sql-pack"), QStringLiteral("--mysql ФАЙЛ --firebird ФАЙЛ --dest НОМЕР ИЗХОД.csf"),
         QStringLiteral("записва два скрипта във файл с двоен SQL"),
         QStringLiteral("Записва двата скрипта и получателя във файл с двоен SQL, както записът в SQL редактора; "
                        "съществуващ файл се заменя само с „--yes“."),
         {{QStringLiteral("--mysql"), QStringLiteral("ФАЙЛ"), QStringLiteral("скриптът за централната база")},
          {QStringLiteral("--firebird"), QStringLiteral("ФАЙЛ"), QStringLiteral("скриптът за аптеките")},
          {QStringLiteral("--dest"), QStringLiteral("НОМЕР"), QStringLiteral("аптеката получател; 0 – всички аптеки")}},
         1, 1, RunSqlPackCommand},
        {QStringLiteral("verify-scripts"), QStringLiteral("--firebird БАЗА.fdb [--from НОМЕР]"),
         QStringLiteral("проверява чакащите скриптове за аптеките върху копие на база"),
         QStringLiteral("Изпълнява скриптовете за аптеките на чакащите заявки за системни операции, по реда на "
                        "заявките, върху копие на дадената база на аптека (самият файл не се променя). Първият "
                        "неуспешен оператор се отпечатва със съобщението на Firebird."),
         {{QStringLiteral("--firebird"), QStringLiteral("БАЗА.fdb"), QStringLiteral("базата на аптека (Firebird)")},
          {QStringLiteral("--from"), QStringLiteral("НОМЕР"), QStringLiteral("от коя заявка нататък")}},
         0, 0, RunVerifyScriptsCommand},
        {QStringLiteral("pack"), QStringLiteral("КОНТЕЙНЕР ФАЙЛ..."),
         QStringLiteral("записва файлове в контейнер на сървъра за актуализации"),
         QStringLiteral("Записва файловете, всеки под името си без папка, в нов контейнер на сървъра за "
                        "актуализации. Без база данни."),
         {}, 2, CliCommand::kAnyCount, RunPackCommand},
        {QStringLiteral("unpack"), QStringLiteral("КОНТЕЙНЕР ПАПКА"),
         QStringLiteral("извлича контейнер на сървъра за актуализации в ПАПКА"),
         QStringLiteral("Извлича всички файлове на контейнера в ПАПКА, като я създава, ако липсва; файловете "
                        "получават обичайните права според umask. Без база данни."),
         {}, 2, 2, RunUnpackCommand},
        {QStringLiteral("protocol"), QStringLiteral("dump ФАЙЛ | sample КЛАС ФАЙЛ"),
         QStringLiteral("показва протоколен запис или записва примерен"),
         QStringLiteral("dump ФАЙЛ – показва полетата на записан протоколен запис;\n"
                        "sample КЛАС ФАЙЛ – записва запис от класа КЛАС с примерни стойности "
                        "(при непознат КЛАС се изброяват известните класове). Без база данни."),
         {}, 2, 3, RunProtocolCommand},
    };
    // A function-local static is initialised once, on the first call, and C++ makes that
    // initialisation thread-safe.
    return table;
}

// Linear search by exact, case-sensitive name; the first match wins.
const CliCommand *FindCliCommand(const QString &name)
{
    for (const CliCommand &command : CliCommandTable())
        if (command.name == name)
            return &command;
    // The parser turns a null result into the unknown-command error.
    return nullptr;
}

// Options accepted with every command, before or after its name; the parser acts on them itself
// instead of storing them in the context's option map.
const QList<CliOption> &CliGlobalOptions()
{
    // "--config" takes a value, while "--yes" and "--help" are switches; "-h" is mapped to
    // "--help" by the parser, not listed here.
    static const QList<CliOption> options = {
        {QStringLiteral("--config"), QStringLiteral("ФАЙЛ"),
         QStringLiteral("друг INI файл вместо kcentral_config.ini до програмата")},
        {QStringLiteral("--yes"), {}, QStringLiteral("потвържденията се отговарят с „Да“")},
        {QStringLiteral("--help"), {}, QStringLiteral("помощ (за командата, ако е посочена)")},
    };
    return options;
}
