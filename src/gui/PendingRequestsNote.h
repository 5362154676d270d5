#pragma once

#include <QLabel>

class QAbstractItemView;

// The note that fills the update file list while it stays empty because
// system-operation requests are pending: how many, and that the list shows
// again once the chain has processed them. It lies over the list's viewport
// (header and column widths stay as they are) and lets clicks through.
class TPendingRequestsNote : public QLabel
{
public:
    explicit TPendingRequestsNote(QAbstractItemView &list);

    // Shows the note for `pending` requests; 0 hides it.
    void ShowPending(int pending);

    // The note's text for `pending` requests.
    static QString Text(int pending);
};
