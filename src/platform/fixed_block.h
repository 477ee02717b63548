#pragma once

// A run of fixed-size little-endian values gathered on the stack, then handed to an
// Archive in one write: records made of many small values cost one call instead of one
// per value. The bytes are exactly those the archive's own operators would write.

#include <QtEndian>
#include <QtGlobal>

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "platform/archive.h"
#include "platform/gdi_types.h"

template<std::size_t N>
class FixedBlock
{
public:
    FixedBlock& Int(qint32 value) { return Put<quint32>(quint32(value)); }
    FixedBlock& UInt(quint32 value) { return Put<quint32>(value); }
    FixedBlock& Word(int value) { return Put<quint16>(quint16(value)); }
    FixedBlock& Double(double value) { return Put<quint64>(std::bit_cast<quint64>(value)); }
    FixedBlock& Byte(quint8 value)
    {
        Q_ASSERT(m_used + 1 <= N);
        m_bytes[m_used++] = value;
        return *this;
    }

    // The 92 bytes of a LOGFONTW, field by field.
    FixedBlock& LogFont(const LOGFONTW& lf)
    {
        // Its layout is the stored one (gdi_types.h): on a little-endian host, its bytes.
        if constexpr (std::endian::native == std::endian::little) {
            Q_ASSERT(m_used + sizeof(LOGFONTW) <= N);
            std::memcpy(m_bytes.data() + m_used, &lf, sizeof(LOGFONTW));
            m_used += sizeof(LOGFONTW);
            return *this;
        }
        Int(lf.lfHeight).Int(lf.lfWidth).Int(lf.lfEscapement).Int(lf.lfOrientation).Int(lf.lfWeight);
        Byte(lf.lfItalic).Byte(lf.lfUnderline).Byte(lf.lfStrikeOut).Byte(lf.lfCharSet);
        Byte(lf.lfOutPrecision).Byte(lf.lfClipPrecision).Byte(lf.lfQuality).Byte(lf.lfPitchAndFamily);
        for (const char16_t unit : lf.lfFaceName)
            Put<quint16>(quint16(unit));
        return *this;
    }

    std::size_t Size() const { return m_used; }

    void WriteTo(Archive& ar) const { ar.WriteRaw(m_bytes.data(), qsizetype(m_used)); }

private:
    template<class T>
    FixedBlock& Put(T value)
    {
        Q_ASSERT(m_used + sizeof(T) <= N);
        qToLittleEndian<T>(value, m_bytes.data() + m_used);
        m_used += sizeof(T);
        return *this;
    }

    std::array<uchar, N> m_bytes;
    std::size_t m_used = 0;
};
