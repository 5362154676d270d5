// The decoder of old-format NZOK lists, started by the program from its own
// folder:
//
//   Decrypt #999# #SOURCE# #TARGET#    decodes SOURCE into TARGET
//   Decrypt --encode SOURCE TARGET     encodes a plain list (tests, demo data)
//
// Exit codes: 0 done, 1 wrong arguments, 2 the source cannot be read, 3 the
// source is not an encoded list, 4 the target cannot be written. Every
// failure prints its reason on the error stream and leaves no target behind.
#include "OldFormatCodec.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

namespace {

enum ExitCode { kDone = 0, kUsage = 1, kUnreadable = 2, kUndecodable = 3, kUnwritable = 4 };

int Fail(int code, const std::string &message)
{
    std::fprintf(stderr, "Decrypt: %s\n", message.c_str());
    return code;
}

std::optional<std::string> ReadFile(const std::string &name)
{
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return bytes.str();
}

bool WriteFile(const std::string &name, const std::string &bytes)
{
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (out)
        return true;
    std::remove(name.c_str());
    return false;
}

// "#text#" -> "text"; empty when the argument is not framed so.
std::optional<std::string> Unframe(const std::string &argument)
{
    if (argument.size() < 2 || argument.front() != '#' || argument.back() != '#')
        return std::nullopt;
    return argument.substr(1, argument.size() - 2);
}

int Convert(const std::string &source, const std::string &target, bool encode)
{
    const std::optional<std::string> input = ReadFile(source);
    if (!input)
        return Fail(kUnreadable, "файлът „" + source + "“ липсва или не може да бъде прочетен.");
    std::string output;
    if (encode) {
        output = OldFormatCodec::Encode(*input);
    } else {
        const std::optional<std::string> plain = OldFormatCodec::Decode(*input);
        if (!plain)
            return Fail(kUndecodable, "файлът „" + source + "“ не е кодиран списък на НЗОК.");
        output = *plain;
    }
    if (!WriteFile(target, output))
        return Fail(kUnwritable, "файлът „" + target + "“ не може да бъде записан.");
    return kDone;
}

int Usage()
{
    return Fail(kUsage, "употреба: Decrypt #999# #ИЗТОЧНИК# #ЦЕЛ#  или  Decrypt --encode ИЗТОЧНИК ЦЕЛ");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return Usage();
    const std::string mode = argv[1];
    if (mode == "--encode")
        return Convert(argv[2], argv[3], true);
    const std::optional<std::string> source = Unframe(argv[2]);
    const std::optional<std::string> target = Unframe(argv[3]);
    if (mode != "#999#" || !source || !target || source->empty() || target->empty())
        return Usage();
    return Convert(*source, *target, false);
}
