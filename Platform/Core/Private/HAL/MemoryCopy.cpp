#include "HAL/MemoryCopy.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void FMemory::StreamingMemcpy(void* Dest, const void* Src, SIZE_T Count)
{
	if (Count == 0)
	{
		return;
	}
#if defined(__SSE2__)
	constexpr SIZE_T Line = 64;
	uint8* To = static_cast<uint8*>(Dest);
	const uint8* From = static_cast<const uint8*>(Src);
	// Streaming stores take aligned destinations; the bytes up to the first such address go the usual way.
	const SIZE_T Head = std::min<SIZE_T>((16 - reinterpret_cast<std::uintptr_t>(To) % 16) % 16, Count);
	std::memcpy(To, From, Head);
	To += Head;
	From += Head;
	Count -= Head;
	for (; Count >= Line; Count -= Line, To += Line, From += Line)
	{
		const __m128i A = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From));
		const __m128i B = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + 16));
		const __m128i C = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + 32));
		const __m128i D = _mm_loadu_si128(reinterpret_cast<const __m128i*>(From + 48));
		_mm_stream_si128(reinterpret_cast<__m128i*>(To), A);
		_mm_stream_si128(reinterpret_cast<__m128i*>(To + 16), B);
		_mm_stream_si128(reinterpret_cast<__m128i*>(To + 32), C);
		_mm_stream_si128(reinterpret_cast<__m128i*>(To + 48), D);
	}
	// Streamed stores are weakly ordered; whatever follows sees them complete.
	_mm_sfence();
	std::memcpy(To, From, Count);
#else
	std::memcpy(Dest, Src, Count);
#endif
}
