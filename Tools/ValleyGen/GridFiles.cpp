/*
 * Turns ground heights into 16-bit values and back, and writes heights and weights as raw byte
 * files. Both writers adjust the length through Resized and then share WriteBytes, which throws
 * when the stream reports a failure.
 */
#include "GridFiles.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace GridFiles
{
std::uint16_t EncodeHeight(double HeightCm)
{
    // Rounds to the nearest step: 0 cm becomes 1536, which reads back as about 0.009 cm. Clamping
    // must precede the cast, since converting an out-of-range double is undefined.
    const double Value = std::floor((HeightCm + 600.0) * (65535.0 / 25600.0) + 0.5);
    return static_cast<std::uint16_t>(std::clamp(Value, 0.0, 65535.0));
}

double DecodeHeight(std::uint16_t Value)
{
    return Value * 0.3906309605554284 + 0.0 - 600.0;
}

std::vector<std::uint16_t> EncodeHeights(const std::vector<double>& HeightsCm)
{
    std::vector<std::uint16_t> Values(HeightsCm.size());
    std::transform(HeightsCm.begin(), HeightsCm.end(), Values.begin(), EncodeHeight);
    return Values;
}

void WriteBytes(const std::filesystem::path& Path, const std::vector<std::uint8_t>& Bytes)
{
    std::filesystem::create_directories(Path.parent_path());
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
    if (!Out)
    {
        throw std::runtime_error("cannot write " + Path.string());
    }
}

namespace
{
std::vector<std::uint8_t> Resized(std::vector<std::uint8_t> Bytes, int SizeChange)
{
    // The sum is signed so that a negative change shortens the data; it must not exceed the
    // length. Added bytes are zero.
    Bytes.resize(static_cast<std::size_t>(static_cast<long long>(Bytes.size()) + SizeChange), 0);
    return Bytes;
}
}

void WriteHeightFile(const std::filesystem::path& Path, const std::vector<std::uint16_t>& Values, int SizeChange)
{
    std::vector<std::uint8_t> Bytes(Values.size() * 2);
    for (std::size_t K = 0; K < Values.size(); ++K)
    {
        Bytes[2 * K] = static_cast<std::uint8_t>(Values[K] & 0xFF);
        Bytes[2 * K + 1] = static_cast<std::uint8_t>(Values[K] >> 8);
    }
    WriteBytes(Path, Resized(std::move(Bytes), SizeChange));
}

void WriteWeightFile(const std::filesystem::path& Path, const std::vector<std::uint8_t>& Bytes, int SizeChange)
{
    WriteBytes(Path, Resized(Bytes, SizeChange));
}
}
