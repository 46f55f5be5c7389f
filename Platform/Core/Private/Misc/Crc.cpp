/*
 * Computes a CRC-32 byte by byte from a table built at compile time.
 */
#include "Misc/Crc.h"

#include <array>

namespace
{
	constexpr std::array<uint32, 256> MakeCrcTable()
	{
		std::array<uint32, 256> Table{};
		for (uint32 Byte = 0; Byte < 256; ++Byte)
		{
			uint32 Value = Byte;
			for (int32 Bit = 0; Bit < 8; ++Bit)
			{
				Value = (Value & 1u) ? (Value >> 1) ^ 0xEDB88320u : Value >> 1;
			}
			Table[Byte] = Value;
		}
		return Table;
	}

	constexpr std::array<uint32, 256> CrcTable = MakeCrcTable();
}

uint32 FCrc::MemCrc32(const void* Data, int32 Length, uint32 CRC)
{
	const uint8* Bytes = static_cast<const uint8*>(Data);
	// Inverting on entry and exit lets blocks be chained: pass the result for A as CRC for B to
	// get that of A followed by B.
	CRC = ~CRC;
	for (int32 Index = 0; Index < Length; ++Index)
	{
		CRC = (CRC >> 8) ^ CrcTable[(CRC ^ Bytes[Index]) & 0xffu];
	}
	return ~CRC;
}
