// The typed value stream: the values that read from the beginning of the
// bytes write back to exactly those bytes.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "business/BinaryValueStream.h"

KC_FUZZ_TARGET(ValueStream)
{
    const QByteArray bytes = FuzzBytes(data, size);
    TBinaryValueReader reader(bytes);
    TBinaryValueWriter writer;
    try {
        // The kind byte of the next value sits where the values written so far end.
        while (!reader.AtEnd() && writer.Bytes().size() < bytes.size()) {
            switch (bytes.at(writer.Bytes().size())) {
            case 'B': writer.WriteBoolean(reader.ReadBoolean()); break;
            case 'D': {
                const double value = reader.ReadDouble();
                if (value != value)
                    return 0; // a NaN has many byte forms
                writer.WriteDouble(value);
                break;
            }
            case 'C': writer.WriteCurrency(reader.ReadCurrency()); break;
            case 'I': writer.WriteInteger(reader.ReadInteger()); break;
            case 'S': writer.WriteString(reader.ReadString()); break;
            default: return 0;
            }
            FuzzCheck(writer.Bytes() == bytes.left(writer.Bytes().size()),
                      "a value does not write back to the bytes it was read from");
        }
    } catch (const EValueStreamError &) {
    }
    return 0;
}
