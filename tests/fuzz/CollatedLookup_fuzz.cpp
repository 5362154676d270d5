// The lookups read once per list file answer as the central database's
// cp1251_general_ci collation compares: character by character, trailing
// blanks not counting. The first byte tells where the bytes split into two
// Windows-1251 texts. Two texts share a key exactly when, without trailing
// blanks, they are equally long and every pair of characters shares a key
// (which pairs do is checked against the database by the core tests); the set
// holds what was put in under every equal text, and the map's first ID wins.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "actualization/CollatedLookup.h"

namespace {

QString WithoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

bool EqualByCharacters(const QString &a, const QString &b)
{
    const QString x = WithoutTrailingBlanks(a);
    const QString y = WithoutTrailingBlanks(b);
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i)
        if (CollationKey(QString(x.at(i))) != CollationKey(QString(y.at(i))))
            return false;
    return true;
}

} // namespace

KC_FUZZ_TARGET(CollatedLookup)
{
    if (size == 0)
        return 0;
    const QByteArray bytes = FuzzBytes(data + 1, size - 1);
    const qsizetype split = qMin(qsizetype(data[0]), bytes.size());
    const QString a = Cp1251::decode(bytes.left(split));
    const QString b = Cp1251::decode(bytes.mid(split));

    FuzzCheck(CollationKey(a + QStringLiteral("  ")) == CollationKey(a), "trailing blanks count");
    FuzzCheck(CollationKey(CollationKey(a)) == CollationKey(a), "a key is not its own key");
    const bool equal = CollationKey(a) == CollationKey(b);
    FuzzCheck(equal == EqualByCharacters(a, b), "the keys of two texts do not follow their characters: " + Utf8(a) +
                                                    " / " + Utf8(b));

    TCollatedSet set;
    set.Insert(a);
    FuzzCheck(set.Contains(a + QLatin1Char(' ')), "the set misses what was put in");
    FuzzCheck(set.Contains(b) == equal, "the set answers another text than the collation");

    TCollatedMap map;
    map.Insert(a, 1);
    map.Insert(b, 2);
    FuzzCheck(map.Find(b) == (equal ? 1 : 2), "the map's first ID does not win");
    FuzzCheck(map.Find(a) == 1, "the map misses what was put in");
    return 0;
}
