#include "RecordBuffers.h"

void LoadBuffer(QBuffer &buffer, const QByteArray &bytes)
{
    // The whole contents are replaced, so that no bytes of an earlier, longer
    // value stay behind the new ones.
    buffer.buffer() = bytes;
    buffer.seek(0);
}
