// Reading the program's input files whole, with a size limit, so that a wrong
// or huge file fails with a reason instead of exhausting memory.
#pragma once

#include "CoreMinimal.h"

namespace UE::Launch
{
	// False with the reason ("does not exist", "is larger than N bytes", ...).
	bool ReadFileLimited(const FString& Filename, int64 MaxBytes, TArray<uint8>& OutBytes, FString& OutError);
	bool ReadTextFileLimited(const FString& Filename, int64 MaxBytes, FString& OutText, FString& OutError);
}
