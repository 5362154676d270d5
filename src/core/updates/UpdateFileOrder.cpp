/*
 * Sorts listed files into apply order in two passes: a stable sort by date, then OrderOneDate
 * reorders each run of equal dates by kind and then by fix index.
 */
#include "UpdateFileOrder.h"

#include <algorithm>

namespace {

using Iterator = TNZOKUpdateFiles::iterator;

void OrderOneDate(Iterator first, Iterator last)
{
    std::stable_sort(first, last, [](const auto &a, const auto &b) { return a->Kind < b->Kind; });
    const Iterator fix = std::find_if(first, last, [](const auto &f) { return f->Kind == ukFixPackage; });
    // With no fix package, or with the only one in the last place, there is nothing to order by
    // index.
    if (fix == last || std::next(fix) == last)
        return;
    std::stable_sort(fix, last, [](const auto &a, const auto &b) { return a->FixIndex < b->FixIndex; });
}

} // namespace

void SortInApplyOrder(TNZOKUpdateFiles &files)
{
    std::stable_sort(files.begin(), files.end(),
                     [](const auto &a, const auto &b) { return a->UpdateDate < b->UpdateDate; });
    for (Iterator first = files.begin(); first != files.end();) {
        // The run ends at the first file whose date differs from the run's first; the sort by date
        // has made equal dates adjacent.
        const Iterator last = std::find_if(first, files.end(),
                                           [&](const auto &f) { return f->UpdateDate != (*first)->UpdateDate; });
        OrderOneDate(first, last);
        first = last;
    }
}
