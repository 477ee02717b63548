// The SQL analyser of reverse engineering on arbitrary scripts: a result or one error,
// never a sanitizer report or a hang. The first byte picks the database system and the
// identifier quotes; the rest is the script in UTF-8.
#include "fuzz_support.h"
#include "retro/analyseur_ldd.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzsupport::StartQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const quotes[] = {"", "\"", "[]", "`"};
    const int sgbd = data[0] % 9;
    const QString quote = QString::fromLatin1(quotes[(data[0] / 9) % 4]);
    const QString script = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    CAnalyseurLDD analyser(script, sgbd, quote, SgbdPerso());
    const int ok = analyser.Run();
    fuzzsupport::Expect(ok == (analyser.HasError() ? 0 : 1));
    return 0;
}
