// Checked reading of JSON documents that come from files: every access names
// its path ("actors[3].location") in the error it raises, so a loader can say
// exactly what is wrong with a file in one line.
#pragma once

#include "CoreMinimal.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace UE::Launch
{
	using FJson = nlohmann::json;

	// What is wrong with a document; caught where the file is loaded.
	struct FJsonError : std::runtime_error
	{
		using std::runtime_error::runtime_error;
	};

	// Parses Bytes; raises FJsonError for text that is not JSON.
	FJson ParseJsonDocument(const TArray<uint8>& Bytes);

	class FJsonField
	{
	public:
		FJsonField(const FJson& InValue, std::string InPath)
			: Value(&InValue)
			, Path(std::move(InPath))
		{
		}

		const std::string& GetPath() const { return Path; }
		bool Has(const char* Key) const;
		bool IsNumber() const { return Value->is_number(); }
		FJsonField Member(const char* Key) const;
		FJsonField Item(size_t Index) const;
		// The length of an array of at most MaxCount items.
		size_t ArraySize(size_t MaxCount) const;

		double Number() const;
		float Float() const;
		int64 Integer(int64 Min, int64 Max) const;
		bool Bool() const;
		FString String() const;
		// [x, y, z].
		FVector Vector3() const;
		// [pitch, yaw, roll].
		FRotator Rotator3() const;

		// Reads the member when it is there; leaves Out alone otherwise.
		void Optional(const char* Key, float& Out) const;
		void Optional(const char* Key, bool& Out) const;
		void Optional(const char* Key, int32& Out) const;

		[[noreturn]] void Fail(const std::string& What) const;

	private:
		const FJson* Value;
		std::string Path;
	};
}
