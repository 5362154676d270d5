#pragma once

#include "PharmacyFolder.h"

#include <QString>

#include <functional>

class TDMBase;
class TOptions;

// What one pass over the pending requests did.
struct TChainPass
{
    int processed = 0;
    int failedRequest = 0; // the request that stopped the pass; 0 when none did
    QString failure;       // where and why it stopped
};

// Plays the chain's processing of pending requests on the demo, in request
// order. For each request it
// - saves an object request's copy (NOM_UPDATE_*) into the central live
//   tables and carries the object's central rows to the pharmacies;
// - runs a system operation's Firebird script ("fb_<id>.sql") in every
//   pharmacy database and its central script on the central database;
// - marks each pharmacy's status row delivered (REQUEST_STATUS 1) and then the
//   request processed.
// A request that fails leaves nothing behind: its central work is rolled back
// and the pharmacy databases are put back as they were; the pass stops there.
class TDemoChain
{
public:
    // `say` hears one line per processed request (and per skipped statement).
    TDemoChain(TDMBase &central, const TOptions &options, const QString &pharmacyFolder,
               std::function<void(const QString &)> say);

    // Processes the pending requests until one fails or `stop` answers true.
    TChainPass ProcessPending(const std::function<bool()> &stop = {});

    TPharmacyFolder &Pharmacies() { return m_pharmacies; }

private:
    struct TRequest
    {
        int id = 0;
        int nomId = 0;
        int actionId = 0;
        int destination = 0; // 0: every pharmacy
        QString remark;
        QString command;
    };
    QList<TRequest> PendingRequests();
    // The pharmacies that receive the request: those with a status row, or
    // only its destination.
    QList<int> Recipients(const TRequest &request);
    void Process(const TRequest &request, const QList<int> &recipients);
    void RunSystemOperation(const TRequest &request, const QList<int> &recipients);
    void RunObjectRequest(const TRequest &request, const QList<int> &recipients);
    void RunInPharmacy(int pharmacy, const QByteArray &script, const QString &what);
    void MarkProcessed(const TRequest &request);

    TDMBase &m_central;
    const TOptions &m_options;
    TPharmacyFolder m_pharmacies;
    std::function<void(const QString &)> m_say;
};
