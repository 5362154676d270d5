#pragma once

#include <QDate>
#include <QString>

class IOperatorInterface;
class IProgressInfo;
class TDMBase;
class TOptions;
struct THistoryDataKind;

// Applies history data files (containers "*.nhfz.zip"): every record of
// their data files becomes a delete and an insert for the pharmacies'
// history table of its kind, queued on an engine of its own per data file
// and raised as system-operation requests of at most 301 statements. The
// container's period is recorded in NHIF_PERIOD_CENTRAL once all its data
// files are applied; the requests and the period of one container are
// written whole or not at all. Progress and log lines go to `progress`.
class THistoryApply
{
public:
    THistoryApply(TDMBase &db, const TOptions &options, IOperatorInterface &ui, IProgressInfo &progress);

    // Applies one container; never raises: an error is logged and ends the
    // container. The last log line tells "успешно" or "с грешки"; answers
    // true for the former.
    bool ApplyHistoryContainer(const QString &path);

    // Applies one unpacked data file of the kind its path names; answers
    // false, doing nothing, when the path names no kind. Errors raise.
    bool ApplyHistoryDataFile(const QString &path, const QDate &start, const QDate &end);
    void ApplyDrugHistory(const QString &path, const QDate &start, const QDate &end);
    void ApplyDrugDiseaseHistory(const QString &path, const QDate &start, const QDate &end);
    void ApplyDiseaseHistory(const QString &path, const QDate &start, const QDate &end);

private:
    // Applies the data files of an unpacked container; answers how many were of a known kind.
    int ApplyUnpacked(const QString &folder, const QStringList &files, const QDate &start, const QDate &end);
    void ApplyKind(const THistoryDataKind &kind, const QString &path, const QDate &start, const QDate &end);

    TDMBase &m_db;
    const TOptions &m_options;
    IOperatorInterface &m_ui;
    IProgressInfo &m_progress;
};
