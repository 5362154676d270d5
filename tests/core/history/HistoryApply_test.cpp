/*
 * Drives THistoryApply end to end on zip containers built in memory. Each container holds an
 * upd.descr descriptor with the period's dates and data files of disease, drug and drug–disease
 * history records. The fixture adds the history metadata and a fresh applier to the actualization
 * fixture, then reads back what a run left: the Firebird script of each request, the recorded
 * periods, the progress log and any unpacked temp folders. The tests pin the exact statement
 * bytes, the checks on each field, how statements are split into requests, and that a container is
 * all or nothing. A failure leaves no request and no period, and the unpacked folder stays behind.
 * The statement builders are also tested directly, without a container.
 */
#include "../actualization/ActualizationFixture.h"
#include "BulgarianLocale.h"
#include "ContainerBuilder.h"
#include "HistoryTestData.h"
#include "RecordingProgressInfo.h"
#include "ScopedTempDir.h"
#include "db/RunLock.h"
#include "foundation/Errors.h"
#include "foundation/TempFolders.h"
#include "history/HistoryApply.h"
#include "history/HistoryDataFile.h"
#include "foundation/XmlTags.h"
#include "history/HistoryMetadata.h"
#include "history/HistoryRecordLine.h"
#include "history/HistoryStatements.h"

#include <QSqlQuery>

namespace {

// The period key that every expected statement compares or inserts, built for the default
// descriptor dates; the trailing space is part of the expected bytes, and tests with other dates
// never compare statement text.
const QByteArray kKey = "(SELECT NHIF_PERIOD_ID FROM SP_GENERATE_NHIF_PERIOD('01.01.2009', '15.01.2009')) ";

// Dates are passed as raw text so that impossible dates can reach the descriptor parser.
QByteArray Descriptor(const char *start = "01.01.2009", const char *end = "15.01.2009")
{
    return QByteArrayLiteral("<upd_descr><update_start_date>") + start +
           QByteArrayLiteral("</update_start_date><update_end_date>") + end +
           QByteArrayLiteral("</update_end_date></upd_descr>\r\n");
}

QByteArray Disease(const QByteArray &mkb)
{
    return HistoryDiseaseRecord(mkb);
}

// A drug record: every field "1" (texts "T"), with `changes` of name and content applied.
QByteArray Drug(const QList<std::pair<QByteArray, QByteArray>> &changes = {})
{
    // Names in this list are written as quoted texts and default to "T", so the default record
    // passes the flag checks; all other fields default to 1.
    const QList<QByteArray> texts{"NZOK_CODE", "IS_FREE", "HAS_STICKER", "IS_DIVISIBLE", "IS_ACTIVE",
                                  "IS_STANDALONE", "IS_CONTROLLED_DOSE", "IS_FULLY_PAID"};
    const QList<QByteArray> names{"PRESCRIPTION_TYPE_ID", "NZOK_CODE", "NZOK_GROUP", "QUANTITY_PER_PACK", "MAX_PRICE",
                                  "REINBURSEMENT", "MAX_PRICE_OLD", "REINBURSEMENT_OLD", "MIN_RESERVE_NZOK",
                                  "MIN_RESERVE_NZOK_MEASURE_ID", "MAX_RESERVE_NZOK", "IS_FREE", "HAS_STICKER",
                                  "IS_DIVISIBLE", "DAY_DOSE_ALLOWED", "IS_ACTIVE", "NZOK_SHELF_ID", "IS_STANDALONE",
                                  "IS_CONTROLLED_DOSE", "MIN_AGE", "MAX_AGE", "DEFAULT_DISCOUNT_NZOK",
                                  "PRESCRIPTION_PERIOD", "PRODUCT_GROUP_ID", "MEDICAL_ARTICLE_TYPE_ID", "IS_FULLY_PAID"};
    QByteArray line = "<ROW>";
    for (const QByteArray &name : names) {
        QByteArray value = texts.contains(name) ? "T" : "1";
        // When a name is changed twice the last change wins, and names not in the list are
        // ignored, so a change cannot add a field.
        for (const auto &[changed, content] : changes) {
            if (changed == name)
                value = content;
        }
        line += "<" + name + ">" + value + "</" + name + ">";
    }
    return line + "</ROW>\r\n";
}

class HistoryApplyTest : public ActualizationTest
{
protected:
    // The history tables are created before the applier is built, so every test starts with them
    // in place.
    void SetUp() override
    {
        ActualizationTest::SetUp();
        EnsureHistoryMetadata(*db, ui);
        apply = std::make_unique<THistoryApply>(*db, *options, ui, progress);
    }
    // Every container is stored under the same name, h.nhfz.zip, which is why the progress texts
    // below show that name.
    QString Container(const ContainerBuilder &builder) { return Put(QStringLiteral("h.nhfz.zip"), builder.Bytes()); }
    QStringList Periods() { return RecordedPeriods(*db); }
    // The script is compared as raw bytes, so non-ASCII bytes and CRLF line ends are checked
    // exactly.
    QByteArray FirebirdBytes(int request) { return ReadFileBytes(scripts + QStringLiteral("/fb_%1.sql").arg(request)); }
    QStringList UnpackedFolders()
    {
        // Unpacked containers appear as nhist_* folders in the temp folder: a successful run
        // leaves none, and a failed one leaves its folder.
        return QDir(GetTempFolder(QString())).entryList({QStringLiteral("nhist_*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // Members are destroyed in reverse order, so the applier goes before the progress recorder it
    // was given and before the temporary directory.
    ScopedTempDir ownTemp;
    RecordingProgressInfo progress;
    std::unique_ptr<THistoryApply> apply;
};

} // namespace

TEST_F(HistoryApplyTest, OneDiseaseIsDeletedAndInsertedForThePeriodInOneRequestThenThePeriodIsRecorded)
{
    // Only the A00 record reaches the script; the header line and the B00 line produce no
    // statements, as the expected bytes show.
    const QString path = Container(ContainerBuilder()
                                       .Add(QStringLiteral("upd.descr"), Descriptor())
                                       .Add(QStringLiteral("NHIF_DIS_HIST_1.txt"),
                                            "header\r\n<row><MKB>B00</MKB></row>\r\n" + Disease("A00")));
    EXPECT_TRUE(apply->ApplyHistoryContainer(path));

    ASSERT_EQ(Requests().size(), 1);
    // A record becomes a DELETE of any row with its key in the period, followed by its INSERT with
    // the next generator value, both in one request and separated by CRLF; "Cholera" is the name
    // HistoryDiseaseRecord supplies.
    EXPECT_EQ(FirebirdBytes(Requests().first()),
              "DELETE FROM NHIF_DIS_HIST WHERE (MKB = 'A00') AND (NHIF_PERIOD_ID = " + kKey +
                  ");\r\nINSERT INTO NHIF_DIS_HIST (ID,MKB,NAME,IS_ACTIVE,IS_CHRONIC, NHIF_PERIOD_ID) VALUES "
                  "(GEN_ID(NHIF_DIS_HIST_ID, 1),'A00','Cholera','T','F', " +
                  kKey + ");");
    EXPECT_EQ(db->GetValue(QStringLiteral("SELECT REMARK FROM ACTION_REQUEST")).toString(),
              QStringLiteral("акт.НЗОК - сис.операции"));
    // Periods are stored as ISO start/end text, and only once the whole container has succeeded.
    EXPECT_EQ(Periods(), QStringList{QStringLiteral("2009-01-01/2009-01-15")});
    EXPECT_EQ(progress.log, (QStringList{QStringLiteral("Прилагане на файл h.nhfz.zip..."),
                                         QStringLiteral("Актуализиране данни за заболявания... "),
                                         QStringLiteral("Процесът завърши успешно.")}));
    // The main bar shows the container first, then each data file as "n of count", and finishes at
    // 0/100 like the sub bar.
    EXPECT_EQ(progress.MainSteps(), (QStringList{QStringLiteral("main:Прилагане на файл h.nhfz.zip... 1/4"),
                                                 QStringLiteral("main:Прилагане на файл 1 от 1 1/1"),
                                                 QStringLiteral("main:... 0/100")}));
    EXPECT_EQ(progress.lastSub, QStringLiteral("sub:... 0/100"));
    EXPECT_TRUE(UnpackedFolders().isEmpty());
}

TEST_F(HistoryApplyTest, DrugLinksAndTheirTextsAreWrittenByteForByte)
{
    // The changes cover a doubled quote, a price written as 12.5, a signed zero-padded group read
    // as 7, an unquoted null, an empty product group written as 1, and a false flag.
    const QString path = Container(
        ContainerBuilder()
            .Add(QStringLiteral("upd.descr"), Descriptor())
            .Add(QStringLiteral("NHIF_ART_NZOK_HIST_1.txt"),
                 Drug({{"NZOK_CODE", "O'K"}, {"MAX_PRICE", "12.50"}, {"NZOK_GROUP", "+007"}, {"MIN_AGE", "null"},
                       {"PRODUCT_GROUP_ID", ""}, {"IS_FREE", "F"}}))
            .Add(QStringLiteral("NHIF_DRUG_DIS_HIST_1.txt"), "<ROW><mkb>\xC6" "12</mkb><NZOK_CODE>X1</NZOK_CODE></ROW>\r\n"));
    EXPECT_TRUE(apply->ApplyHistoryContainer(path));
    ASSERT_EQ(Requests().size(), 2); // one engine, one request per data file
    // Values follow the column order of the INSERT, each ending in ", " and CRLF, so the period
    // key follows the last one directly.
    const QByteArray values = "1, \r\n'O''K', \r\n7, \r\n1, \r\n12.5, \r\n1, \r\n1, \r\n1, \r\n1, \r\n1, \r\n1, \r\n'F', "
                              "\r\n'T', \r\n'T', \r\n1, \r\n'T', \r\n1, \r\n'T', \r\n'T', \r\nnull, \r\n1, \r\n1, \r\n"
                              "1, \r\n1, \r\n1, \r\n'T', \r\n";
    EXPECT_EQ(FirebirdBytes(Requests()[0]),
              "DELETE FROM NHIF_ART_NZOK_HIST WHERE (NZOK_CODE = 'O''K') AND (NHIF_PERIOD_ID = " + kKey +
                  ");\r\nINSERT INTO NHIF_ART_NZOK_HIST \r\n( \r\nID, \r\nPRESCRIPTION_TYPE_ID, \r\nNZOK_CODE, \r\n"
                  "NZOK_GROUP, \r\nQUANTITY_PER_PACK, \r\nMAX_PRICE, \r\nREINBURSEMENT, \r\nMAX_PRICE_OLD, \r\n"
                  "REINBURSEMENT_OLD, \r\nMIN_RESERVE_NZOK, \r\nMIN_RESERVE_NZOK_MEASURE_ID, \r\nMAX_RESERVE_NZOK, \r\n"
                  "IS_FREE, \r\nHAS_STICKER, \r\nIS_DIVISIBLE, \r\nDAY_DOSE_ALLOWED, \r\nIS_ACTIVE, \r\nNZOK_SHELF_ID, \r\n"
                  "IS_STANDALONE, \r\nIS_CONTROLLED_DOSE, \r\nMIN_AGE, \r\nMAX_AGE, \r\nDEFAULT_DISCOUNT_NZOK, \r\n"
                  "PRESCRIPTION_PERIOD, \r\nPRODUCT_GROUP_ID, \r\nMEDICAL_ARTICLE_TYPE_ID, \r\nIS_FULLY_PAID, \r\n"
                  "NHIF_PERIOD_ID \r\n) VALUES (\r\n\r\nGEN_ID(NHIF_ART_NZOK_HIST_ID, 1), \r\n" +
                  values + kKey + " \r\n);");
    // The lower-case mkb tag is still found, and its non-ASCII byte is written unchanged into both
    // the DELETE and the INSERT.
    EXPECT_EQ(FirebirdBytes(Requests()[1]),
              "DELETE FROM NHIF_DRUG_DIS_HIST WHERE (MKB = '\xC6" "12') AND (NZOK_CODE = 'X1') AND (NHIF_PERIOD_ID = " +
                  kKey + ");\r\nINSERT INTO NHIF_DRUG_DIS_HIST (ID, MKB, NZOK_CODE, NHIF_PERIOD_ID) VALUES "
                         "(GEN_ID(NHIF_DRUG_DIS_HIST_ID, 1), '\xC6" "12', 'X1', " +
                  kKey + ");");
    EXPECT_TRUE(progress.log.contains(QStringLiteral("Актуализиране данни за лекарства... ")));
    EXPECT_TRUE(progress.log.contains(QStringLiteral("Актуализиране данни за връзки лекарство-заболяване... ")));
}

TEST_F(HistoryApplyTest, ProductGroupAndNumberForms)
{
    // Empty text and 0 both become 1, and NULL passes as written in any case; anything that is not
    // a plain integer, even with a trailing space or in hex, raises before a statement exists.
    const struct
    {
        QByteArray content;
        QString written; // empty: a conversion error
    } productGroups[] = {
        {"", QStringLiteral("1")},      {"0", QStringLiteral("1")},       {"7", QStringLiteral("7")},
        {"-3", QStringLiteral("-3")},   {"NULL", QStringLiteral("NULL")}, {"Null", QStringLiteral("Null")},
        {"1); DELETE FROM ARTICLE_NZOK; --", {}}, {"7 ", {}}, {"0x10", {}},
    };
    for (const auto &c : productGroups) {
        const QString line = QString::fromLatin1(Drug({{"PRODUCT_GROUP_ID", c.content}}));
        if (c.written.isEmpty()) {
            EXPECT_THROW(DrugHistoryStatements(line, QStringLiteral("K ")), EConvertError) << c.content.constData();
            continue;
        }
        // The product group is the third value from the end, so the expected tail is that value, 1
        // for MEDICAL_ARTICLE_TYPE_ID, 'T' for IS_FULLY_PAID, then the key "K " with one more
        // space.
        const QString insert = DrugHistoryStatements(line, QStringLiteral("K ")).Insert;
        EXPECT_TRUE(insert.endsWith(QStringLiteral(", \r\n") + c.written + QStringLiteral(", \r\n1, \r\n'T', \r\nK  \r\n);")))
            << c.content.constData();
    }
    // Prices take a dot decimal point and are written in shortest form: 12.50 becomes 12.5, +3
    // becomes 3 and .5 becomes 0.5; a comma, empty text, two points and nan are refused.
    const struct
    {
        QByteArray price;
        QString written;
    } prices[] = {{"12.50", QStringLiteral("12.5")}, {"+3", QStringLiteral("3")}, {".5", QStringLiteral("0.5")},
                  {"12,50", {}},  {"", {}}, {"1.2.3", {}}, {"nan", {}}};
    // Set before the price cases to show the dot is required even where the locale's decimal
    // separator is a comma.
    KC_USE_BULGARIAN_LOCALE(bulgarian);
    for (const auto &c : prices) {
        const QString line = QString::fromLatin1(Drug({{"MAX_PRICE", c.price}}));
        if (c.written.isEmpty()) {
            EXPECT_THROW(DrugHistoryStatements(line, QStringLiteral("K ")), EConvertError) << c.price.constData();
            continue;
        }
        // MAX_PRICE sits between QUANTITY_PER_PACK and REINBURSEMENT, both 1 in the default
        // record, which is why the pattern surrounds it with "1, ".
        EXPECT_TRUE(DrugHistoryStatements(line, QStringLiteral("K ")).Insert.contains(QStringLiteral("1, \r\n") + c.written +
                                                                                      QStringLiteral(", \r\n1, \r\n")))
            << c.price.constData();
    }
}

TEST_F(HistoryApplyTest, ADecimalCommaStopsTheContainerWithoutItsPeriod)
{
    KC_USE_BULGARIAN_LOCALE(bulgarian);
    const QString path = Container(ContainerBuilder()
                                       .Add(QStringLiteral("upd.descr"), Descriptor())
                                       .Add(QStringLiteral("NHIF_ART_NZOK_HIST_1.txt"),
                                            Drug() + Drug({{"MAX_PRICE", "12,50"}}) + Drug())
                                       .Add(QStringLiteral("NHIF_DIS_HIST_1.txt"), Disease("A00")));
    // The second drug record fails, so the third drug and the disease file after it are never
    // reached, and the log has no disease step.
    EXPECT_FALSE(apply->ApplyHistoryContainer(path));
    EXPECT_TRUE(Requests().isEmpty()); // the first record's statements were dropped with the engine
    EXPECT_TRUE(Periods().isEmpty());
    // Records are counted from 1 within their file, and the message quotes the offending text.
    EXPECT_EQ(progress.log.mid(1), (QStringList{QStringLiteral("Актуализиране данни за лекарства... "),
                                                QStringLiteral("Ред 2 от файла NHIF_ART_NZOK_HIST_1.txt: „12,50“ "
                                                               "не е валидно число с десетична точка."),
                                                QStringLiteral("Процесът завърши с грешки.")}));
    EXPECT_EQ(UnpackedFolders().size(), 1); // left for the operator to look at
}

// The container is one transaction: a data file that fails takes back the
// requests of those before it, and the period stays open.
TEST_F(HistoryApplyTest, ASecondDataFileThatFailsLeavesNothingOfTheContainer)
{
    const QString path =
        Container(ContainerBuilder()
                      .Add(QStringLiteral("upd.descr"), Descriptor())
                      .Add(QStringLiteral("1_NHIF_ART_NZOK_HIST_.txt"), Drug())
                      .Add(QStringLiteral("2_NHIF_ART_NZOK_HIST_.txt"), Drug({{"PRODUCT_GROUP_ID", "1 OR 1=1"}})));
    EXPECT_FALSE(apply->ApplyHistoryContainer(path));
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_TRUE(Periods().isEmpty());
    // The first file's script is not left in the scripts folder either.
    EXPECT_TRUE(QDir(scripts).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(progress.log.last(), QStringLiteral("Процесът завърши с грешки."));
    // A product group that fails is reported with the field's name, unlike a price, which gets the
    // decimal-point message.
    EXPECT_EQ(progress.log[progress.log.size() - 2],
              QStringLiteral("Ред 1 от файла 2_NHIF_ART_NZOK_HIST_.txt: „1 OR 1=1“ не е валидна стойност на "
                             "PRODUCT_GROUP_ID."));
}

TEST_F(HistoryApplyTest, Records151GiveRequestsOf301And1AndThreeFilesAreCounted)
{
    QByteArray diseases;
    for (int i = 0; i < 151; ++i)
        diseases += Disease("A" + QByteArray::number(i));
    // The descriptor is added last and is still found; the empty third file counts as a file but
    // sends no request.
    const QString path = Container(ContainerBuilder()
                                       .Add(QStringLiteral("NHIF_DIS_HIST_1.txt"), diseases)
                                       .Add(QStringLiteral("NHIF_DIS_HIST_2.txt"), Disease("B1"))
                                       .Add(QStringLiteral("NHIF_DRUG_DIS_HIST_3.txt"), QByteArray())
                                       .Add(QStringLiteral("upd.descr"), Descriptor("16.01.2009", "31.01.2009")));
    EXPECT_TRUE(apply->ApplyHistoryContainer(path));
    const QList<int> requests = Requests();
    ASSERT_EQ(requests.size(), 3);
    // 151 records make 302 statements, split into a request of 301 and one holding the final
    // INSERT alone; the third request is the second file's DELETE and INSERT.
    EXPECT_EQ(FirebirdScript(requests[0]).size(), 301);
    EXPECT_EQ(FirebirdScript(requests[1]), QStringList{FirebirdScript(requests[1]).first()});
    EXPECT_TRUE(FirebirdScript(requests[1]).first().startsWith(QStringLiteral("INSERT INTO NHIF_DIS_HIST")));
    EXPECT_EQ(FirebirdScript(requests[2]).size(), 2); // the second file's own request
    EXPECT_EQ(progress.MainSteps().mid(1, 3), (QStringList{QStringLiteral("main:Прилагане на файл 1 от 3 1/3"),
                                                          QStringLiteral("main:Прилагане на файл 2 от 3 2/3"),
                                                          QStringLiteral("main:Прилагане на файл 3 от 3 3/3")}));
    // The period comes from the descriptor's own dates, 16 to 31 January.
    EXPECT_EQ(Periods(), QStringList{QStringLiteral("2009-01-16/2009-01-31")});
}

TEST_F(HistoryApplyTest, EmptyContainersAndMissingDescriptors)
{
    // A descriptor without data files succeeds, and so does one with an unknown data file; an
    // empty archive, a descriptor under another name and an impossible descriptor date each fail,
    // with the message compared as a prefix.
    const struct
    {
        ContainerBuilder container;
        bool succeeds;
        QString error;
    } cases[] = {
        {ContainerBuilder().Add(QStringLiteral("upd.descr"), Descriptor()), true, {}},
        {ContainerBuilder().Add(QStringLiteral("upd.descr"), Descriptor()).Add(QStringLiteral("other.txt"), Disease("A")),
         true, {}},
        {ContainerBuilder(), false, QStringLiteral("Не са открити данни за актуализация!")},
        {ContainerBuilder().Add(QStringLiteral("upd.descr.bak"), Descriptor()), false, QStringLiteral("Грешка при четене на файл: ")},
        {ContainerBuilder().Add(QStringLiteral("upd.descr"), Descriptor("31.02.2009")), false,
         QStringLiteral("„31.02.2009“ не е валидна дата във формат ДД.ММ.ГГГГ.")},
    };
    for (const auto &c : cases) {
        // Cleared so that the last log line and the one before it belong to this case.
        progress.log.clear();
        EXPECT_EQ(apply->ApplyHistoryContainer(Container(c.container)), c.succeeds) << progress.log.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(progress.log.last(), c.succeeds ? QStringLiteral("Процесът завърши успешно.")
                                                  : QStringLiteral("Процесът завърши с грешки."));
        if (!c.succeeds) {
            EXPECT_TRUE(progress.log[progress.log.size() - 2].startsWith(c.error))
                << progress.log.join(QLatin1Char('|')).toStdString();
        }
    }
    EXPECT_TRUE(Requests().isEmpty());
    // Neither the successful cases without data nor the failures left a period.
    EXPECT_TRUE(Periods().isEmpty()); // a container without data records no period
}

// The listing finds the descriptor in any letter case; so does the apply.
TEST_F(HistoryApplyTest, ADescriptorNamedInCapitalsIsFound)
{
    for (const QString &name : {QStringLiteral("UPD.DESCR"), QStringLiteral("Upd.Descr")}) {
        // Clearing the recorded periods lets the second spelling record the same period again, so
        // the two rounds give two requests.
        db->ExecSQL(QStringLiteral("DELETE FROM NHIF_PERIOD_CENTRAL"));
        const QString path = Container(ContainerBuilder().Add(name, Descriptor()).Add(QStringLiteral("NHIF_DIS_HIST_1.txt"), Disease("A00")));
        // The period is read from the container without applying it, the way a listing reads it.
        const std::optional<THistoryPeriod> listed = ReadDataFilePeriod(path);
        ASSERT_TRUE(listed.has_value()) << name.toStdString();
        EXPECT_EQ(listed->StartDate, QDate(2009, 1, 1));
        EXPECT_TRUE(apply->ApplyHistoryContainer(path)) << progress.log.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Periods(), QStringList{QStringLiteral("2009-01-01/2009-01-15")}) << name.toStdString();
    }
    EXPECT_EQ(Requests().size(), 2);
}

TEST_F(HistoryApplyTest, AFailedRequestIsLogged)
{
    BlockScripts();
    apply = std::make_unique<THistoryApply>(*db, *options, ui, progress);
    const QString path = Container(ContainerBuilder()
                                       .Add(QStringLiteral("upd.descr"), Descriptor())
                                       .Add(QStringLiteral("NHIF_DIS_HIST_1.txt"), Disease("A00")));
    EXPECT_FALSE(apply->ApplyHistoryContainer(path));
    // The request error continues after a CRLF, so only its fixed start is compared.
    EXPECT_TRUE(progress.log[progress.log.size() - 2].startsWith(
        QStringLiteral("Грешка при създаване на заявка за системна операция \r\n")))
        << progress.log.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Periods().isEmpty());
}

TEST_F(HistoryApplyTest, ARecordThatCannotBeConvertedSendsNeitherItsDeleteNorItsInsert)
{
    // 150 records fill 300 statements; the delete of the 151st would be the
    // 301st and raise a request that removes the row and never inserts it.
    QByteArray drugs;
    for (int i = 0; i < 150; ++i)
        drugs += Drug({{"NZOK_CODE", "A" + QByteArray::number(i)}});
    // The 151st record has an unparsable price; because the whole file is checked first, not even
    // the first 300 statements are sent.
    drugs += Drug({{"MAX_PRICE", "x"}});
    const QString path = Container(ContainerBuilder()
                                       .Add(QStringLiteral("upd.descr"), Descriptor())
                                       .Add(QStringLiteral("NHIF_ART_NZOK_HIST_1.txt"), drugs));
    EXPECT_FALSE(apply->ApplyHistoryContainer(path));
    EXPECT_TRUE(Requests().isEmpty());
}

// Values the pharmacies' history columns cannot hold, flags other than T and
// F, and texts no literal can carry exactly are refused before any request;
// the limits themselves pass.
TEST_F(HistoryApplyTest, ValuesTheHistoryColumnsCannotHoldAreRefused)
{
    const struct
    {
        QByteArray field;
        QByteArray content;
        QString written; // empty: refused
    } drugCases[] = {
        {"PRESCRIPTION_TYPE_ID", "2147483647", QStringLiteral("2147483647")},
        {"PRESCRIPTION_TYPE_ID", "-2147483648", QStringLiteral("-2147483648")},
        {"PRESCRIPTION_TYPE_ID", "2147483648", {}},
        {"PRODUCT_GROUP_ID", "2147483648", {}},
        {"MAX_PRICE", "99999999999.9999", QStringLiteral("99999999999.9999")},
        {"MAX_PRICE", "1e308", {}},
        {"MAX_PRICE", "100000000000", {}},
        {"IS_FREE", "F", QStringLiteral("'F'")},
        {"IS_FREE", "NULL", QStringLiteral("NULL")},
        {"IS_FREE", "X", {}},
        {"IS_FREE", "t", {}},
        {"IS_FREE", "", {}},
        {"NZOK_CODE", QByteArray(20, 'A'), QStringLiteral("'%1'").arg(QString(20, QLatin1Char('A')))},
        {"NZOK_CODE", QByteArray(21, 'A'), {}},
        {"NZOK_CODE", "A\\1", {}},
        {"NZOK_CODE", "A/*stmt_lim*/1", {}},
        {"NZOK_CODE", QByteArray("A\0001", 3), {}},
    };
    for (const auto &c : drugCases) {
        const QString line = QString::fromLatin1(Drug({{c.field, c.content}}));
        if (c.written.isEmpty()) {
            EXPECT_THROW(DrugHistoryStatements(line, QStringLiteral("K ")), EConvertError) << c.field.constData() << "="
                                                                                              << c.content.constData();
            continue;
        }
        // Each accepted value is checked as one whole value, written between a preceding CRLF and
        // its ", " terminator.
        EXPECT_TRUE(DrugHistoryStatements(line, QStringLiteral("K ")).Insert.contains(QStringLiteral(" \r\n") + c.written +
                                                                                      QStringLiteral(", \r\n")))
            << c.field.constData() << "=" << c.content.constData();
    }
    // Disease records accept no flag other than T or F, not even NULL, no name over 255
    // characters, and no code with a backslash or the marker.
    for (const QByteArray &line :
         {HistoryDiseaseRecord("A00", "Cholera", "Y"), HistoryDiseaseRecord("A00", "Cholera", "NULL"),
          HistoryDiseaseRecord("A00", QByteArray(256, 'N')), HistoryDiseaseRecord("A\\00"),
          HistoryDiseaseRecord("A00/*stmt_lim*/")})
        EXPECT_THROW(DiseaseHistoryStatements(QString::fromLatin1(line), QStringLiteral("K ")), EConvertError)
            << line.constData();
    // 255 characters is the longest name accepted.
    EXPECT_NO_THROW(DiseaseHistoryStatements(QString::fromLatin1(HistoryDiseaseRecord("A00", QByteArray(255, 'N'))),
                                             QStringLiteral("K ")));
    // The drug–disease builder applies the same backslash refusal to NZOK_CODE.
    EXPECT_THROW(DrugDiseaseHistoryStatements(QStringLiteral("<ROW><MKB>A00</MKB><NZOK_CODE>X\\</NZOK_CODE></ROW>"),
                                              QStringLiteral("K ")),
                 EConvertError);
}

// A data file is checked whole before its first request: a record that
// cannot be sent, after more than a batch of good ones, raises no request and
// is named by its line.
TEST_F(HistoryApplyTest, ADataFileIsCheckedWholeBeforeAnyRequest)
{
    QByteArray diseases = "<DATA>\r\n";
    for (int i = 0; i < 200; ++i)
        diseases += Disease("A" + QByteArray::number(i));
    diseases += HistoryDiseaseRecord("B1", "Cholera", "Y");
    const QString path = Container(ContainerBuilder()
                                       .Add(QStringLiteral("upd.descr"), Descriptor())
                                       .Add(QStringLiteral("NHIF_DIS_HIST_1.txt"), diseases));
    EXPECT_FALSE(apply->ApplyHistoryContainer(path));
    EXPECT_TRUE(Requests().isEmpty());
    EXPECT_TRUE(Periods().isEmpty());
    EXPECT_EQ(progress.log[progress.log.size() - 2],
              QStringLiteral("Ред 202 от файла NHIF_DIS_HIST_1.txt: „Y“ не е валиден флаг (T или F)."));
}

TEST(HistoryRecordLine, FindsWhatTheTagSearchFinds)
{
    // Doubled '<', stray close tags, unclosed and repeated tags show that THistoryRecordLine
    // returns exactly what GetTagValue finds for each name.
    const QString lines[] = {
        QStringLiteral("<ROW><MKB>A00</MKB><name>Холера</NAME><IS_CHRONIC>F</IS_CHRONIC></ROW>"),
        QStringLiteral("<ROW><<MKB>A<1></MKB><MKB>B</MKB></ROW>"),
        QStringLiteral("<ROW></MKB><MKB>late</MKB><NAME></NAME><IS_CHRONIC>x</ROW>"),
        QStringLiteral("<MKB>a</mkb>b</MKB><NAME>n<NAME>m</NAME>"),
        QStringLiteral("no tags at all <MKB"),
    };
    for (const QString &line : lines) {
        const THistoryRecordLine record(line);
        for (const char *name : {"MKB", "NAME", "IS_CHRONIC", "ROW"})
            EXPECT_EQ(record.Value(QLatin1String(name)), GetTagValue(line, QLatin1String(name))) << line.toStdString() << " " << name;
    }
}

// A run of another desk holds the central database: the container is refused and nothing is written.
TEST_F(HistoryApplyTest, ARunOfAnotherDeskRefusesTheContainer)
{
    const QString path = Container(ContainerBuilder()
                                       .Add(QStringLiteral("upd.descr"), Descriptor())
                                       .Add(QStringLiteral("NHIF_DIS_HIST_1.txt"), Disease("A00")));
    {
        // A second connection takes the run lock, standing for another desk.
        const std::unique_ptr<TDMBase> otherDesk = database->Connect();
        const TRunLock held(*otherDesk);
        EXPECT_FALSE(apply->ApplyHistoryContainer(path));
        EXPECT_TRUE(progress.log.contains(TRunLock::HeldMessage())) << progress.log.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(Requests().isEmpty());
        EXPECT_TRUE(Periods().isEmpty());
    }
    // The lock is released at the end of the block above, so the same container now applies and
    // sends one request.
    EXPECT_TRUE(apply->ApplyHistoryContainer(path));
    EXPECT_EQ(Requests().size(), 1);
}
