/*
 * Reports broken assertions on stderr: a failed check prints its message and ends the process,
 * while a failed ensure prints one line and returns to the caller.
 */
#include "Misc/AssertionMacros.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace UE::Assert
{
	void Fail(const char* Expression, const char* File, int Line, const char* Format, ...)
	{
		std::fprintf(stderr, "Assertion failed: %s [%s:%d]", Expression, File, Line);
		if (Format)
		{
			std::fputs(": ", stderr);
			va_list Args;
			va_start(Args, Format);
			std::vfprintf(stderr, Format, Args);
			va_end(Args);
		}
		std::fputc('\n', stderr);
		// abort need not flush open streams, so the message is pushed out first.
		std::fflush(stderr);
		std::abort();
	}

	void Warn(const char* Expression, const char* File, int Line)
	{
		std::fprintf(stderr, "Ensure failed: %s [%s:%d]\n", Expression, File, Line);
	}
}
