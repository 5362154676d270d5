// The component stream reader of the pharmacy server records: a stream that
// reads gives a record that writes a stream which reads back to the same record.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "protocol/ComponentStreaming.h"
#include "protocol/FilerErrors.h"

KC_FUZZ_TARGET(ComponentStream)
{
    std::unique_ptr<TStreamableComponent> record;
    try {
        record = ReadComponent(FuzzBytes(data, size));
    } catch (const EKCentralError &) {
        return 0;
    }
    const QByteArray written = WriteComponent(*record);
    std::unique_ptr<TStreamableComponent> again;
    try {
        again = ReadComponent(written);
    } catch (const EKCentralError &e) {
        FuzzCheck(false, std::string("a written record does not read back: ") + e.what());
    }
    FuzzCheck(WriteComponent(*again) == written, "a record changed on its way through the stream");
    return 0;
}
