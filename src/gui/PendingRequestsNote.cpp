/*
 * Sets up the note as a label on the list's viewport, stretched by a viewport layout and hidden
 * until ShowPending gets a positive count, and builds its text with singular or plural wording.
 */
#include "PendingRequestsNote.h"

#include "foundation/PrintfFormat.h"

#include <QAbstractItemView>
#include <QVBoxLayout>

TPendingRequestsNote::TPendingRequestsNote(QAbstractItemView &list) : QLabel(list.viewport())
{
    setObjectName(QStringLiteral("lblPendingRequests"));
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMargin(12);
    // Mouse events pass through to the list underneath, so the note does not block selecting or
    // scrolling.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A layout of the viewport keeps the note as large as the list's area.
    auto *layout = new QVBoxLayout(list.viewport());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(this);
    hide();
}

void TPendingRequestsNote::ShowPending(int pending)
{
    // Zero and negative counts both hide the note; its previous text stays but is not shown.
    if (pending <= 0) {
        hide();
        return;
    }
    setText(Text(pending));
    show();
}

QString TPendingRequestsNote::Text(int pending)
{
    // For 1 the fixed singular text is used; for 3 the printf-style %d puts 3 into the plural
    // text.
    const QString requests = pending == 1 ? QStringLiteral("1 системна заявка")
                                          : FormatPrintf(QStringLiteral("%d системни заявки"), {pending});
    return QStringLiteral("Списъкът е празен: чакат обработка ") + requests
           + QStringLiteral(".\nФайловете ще се покажат отново, когато заявките бъдат обработени "
                            "и папката бъде избрана отново.");
}
