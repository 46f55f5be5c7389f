/*
 * String helpers over the C library, plus hand-written loops for comparing and searching without
 * regard to case. Strifind runs Strnicmp at each start position. The pointers are read at once, so
 * they must be non-null and zero-terminated.
 */
#include "Misc/CString.h"

#include <cstdlib>
#include <cstring>

int32 FCString::Strlen(const TCHAR* String)
{
	return static_cast<int32>(std::strlen(String));
}

int32 FCString::Strcmp(const TCHAR* A, const TCHAR* B)
{
	return std::strcmp(A, B);
}

int32 FCString::Strncmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	return std::strncmp(A, B, Count);
}

int32 FCString::Stricmp(const TCHAR* A, const TCHAR* B)
{
	for (;; ++A, ++B)
	{
		const TCHAR LowerA = FChar::ToLower(*A);
		const TCHAR LowerB = FChar::ToLower(*B);
		if (LowerA != LowerB || LowerA == 0)
		{
			// The unsigned casts order bytes above 127 after ASCII, as strcmp does. A prefix sorts
			// first, because its terminator counts as 0.
			return static_cast<unsigned char>(LowerA) - static_cast<unsigned char>(LowerB);
		}
	}
}

int32 FCString::Strnicmp(const TCHAR* A, const TCHAR* B, SIZE_T Count)
{
	for (; Count > 0; --Count, ++A, ++B)
	{
		const TCHAR LowerA = FChar::ToLower(*A);
		const TCHAR LowerB = FChar::ToLower(*B);
		// Stopping at a shared terminator keeps a large Count from reading past the strings.
		if (LowerA != LowerB || LowerA == 0)
		{
			return static_cast<unsigned char>(LowerA) - static_cast<unsigned char>(LowerB);
		}
	}
	return 0;
}

const TCHAR* FCString::Strifind(const TCHAR* String, const TCHAR* Find)
{
	const SIZE_T FindLength = std::strlen(Find);
	for (const TCHAR* Candidate = String; *Candidate; ++Candidate)
	{
		if (Strnicmp(Candidate, Find, FindLength) == 0)
		{
			return Candidate;
		}
	}
	// The loop does not run for an empty String, so an empty Find is matched here.
	return FindLength == 0 ? String : nullptr;
}

const TCHAR* FCString::Strstr(const TCHAR* String, const TCHAR* Find)
{
	return std::strstr(String, Find);
}

int32 FCString::Atoi(const TCHAR* String)
{
	// Text after the digits is ignored: "12px" gives 12, and "px" gives 0.
	return static_cast<int32>(std::strtol(String, nullptr, 10));
}

int64 FCString::Atoi64(const TCHAR* String)
{
	return static_cast<int64>(std::strtoll(String, nullptr, 10));
}

float FCString::Atof(const TCHAR* String)
{
	return std::strtof(String, nullptr);
}

double FCString::Atod(const TCHAR* String)
{
	return std::strtod(String, nullptr);
}

// Accepts one sign, digits and one dot: "-.5" and "5." pass, while "-", "1e5" and "1.2.3" fail.
bool FCString::IsNumeric(const TCHAR* String)
{
	if (*String == '-' || *String == '+')
	{
		++String;
	}
	bool bHasDigit = false;
	bool bHasDot = false;
	for (; *String; ++String)
	{
		if (*String == '.')
		{
			if (bHasDot)
			{
				return false;
			}
			bHasDot = true;
		}
		else if (FChar::IsDigit(*String))
		{
			bHasDigit = true;
		}
		else
		{
			return false;
		}
	}
	return bHasDigit;
}
