/*
 * Wraps parsed JSON in fields that check a value's type and range as it is read. Member and Item
 * return child fields with a longer path, and readers such as Number end the chain, so callers
 * need no tests of their own between steps. A failed check raises FJsonError. Fields only point
 * into the parsed document, which must outlive them.
 */
#include "JsonFields.h"

#include <cmath>

namespace UE::Launch
{
	FJson ParseJsonDocument(const TArray<uint8>& Bytes)
	{
		// Library exceptions are turned into FJsonError, so a loader has one type to catch.
		try
		{
			return FJson::parse(Bytes.GetData(), Bytes.GetData() + Bytes.Num());
		}
		catch (const FJson::exception& Error)
		{
			// "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
			std::string What = Error.what();
			const size_t Close = What.find("] ");
			throw FJsonError("is not valid JSON: " + (Close == std::string::npos ? What : What.substr(Close + 2)));
		}
	}

	void FJsonField::Fail(const std::string& What) const
	{
		throw FJsonError((Path.empty() ? std::string("the document") : Path) + ": " + What);
	}

	// A member that is present but null counts as there, so Optional then raises an error instead
	// of skipping it.
	bool FJsonField::Has(const char* Key) const
	{
		return Value->is_object() && Value->contains(Key);
	}

	FJsonField FJsonField::Member(const char* Key) const
	{
		// Checked apart from the lookup, which would report a wrong type as a missing member.
		if (!Value->is_object())
		{
			Fail("expected an object");
		}
		const auto Found = Value->find(Key);
		const std::string MemberPath = Path.empty() ? std::string(Key) : Path + "." + Key;
		if (Found == Value->end())
		{
			throw FJsonError(MemberPath + ": missing");
		}
		return FJsonField(*Found, MemberPath);
	}

	FJsonField FJsonField::Item(size_t Index) const
	{
		if (!Value->is_array() || Index >= Value->size())
		{
			Fail("expected an array of more than " + std::to_string(Index) + " items");
		}
		return FJsonField((*Value)[Index], Path + "[" + std::to_string(Index) + "]");
	}

	size_t FJsonField::ArraySize(size_t MaxCount) const
	{
		if (!Value->is_array())
		{
			Fail("expected an array");
		}
		if (Value->size() > MaxCount)
		{
			Fail("more than " + std::to_string(MaxCount) + " items");
		}
		return Value->size();
	}

	double FJsonField::Number() const
	{
		if (!Value->is_number())
		{
			Fail("expected a number");
		}
		const double Number = Value->get<double>();
		if (!std::isfinite(Number))
		{
			Fail("expected a finite number");
		}
		return Number;
	}

	float FJsonField::Float() const
	{
		const double Wide = Number();
		if (std::fabs(Wide) > static_cast<double>(MAX_flt))
		{
			Fail("out of range");
		}
		return static_cast<float>(Wide);
	}

	int64 FJsonField::Integer(int64 Min, int64 Max) const
	{
		// Looks at how the number is written: 3 passes, 3.0 is stored as floating point and is
		// refused.
		if (!Value->is_number_integer())
		{
			Fail("expected a whole number");
		}
		// Values above MAX_int64 are held unsigned and would turn negative in the conversion:
		// 9223372036854775808 would read as the lowest int64. They fail even when Max is
		// MAX_int64.
		const bool bAboveAll = Value->is_number_unsigned() && Value->get<uint64>() > static_cast<uint64>(MAX_int64);
		const int64 Whole = bAboveAll ? MAX_int64 : Value->get<int64>();
		if (bAboveAll || Whole < Min || Whole > Max)
		{
			Fail("expected a whole number from " + std::to_string(Min) + " to " + std::to_string(Max));
		}
		return Whole;
	}

	bool FJsonField::Bool() const
	{
		if (!Value->is_boolean())
		{
			Fail("expected true or false");
		}
		return Value->get<bool>();
	}

	FString FJsonField::String() const
	{
		if (!Value->is_string())
		{
			Fail("expected a string");
		}
		const std::string& Text = Value->get_ref<const std::string&>();
		// The conversion below stops at the first NUL, so a longer string would be cut short
		// unnoticed.
		if (Text.find('\0') != std::string::npos)
		{
			Fail("a string may not hold a NUL character");
		}
		return FString(Text.c_str());
	}

	FVector FJsonField::Vector3() const
	{
		// ArraySize already refuses more than 3 items; this test catches fewer.
		if (ArraySize(3) != 3)
		{
			Fail("expected 3 numbers");
		}
		return FVector(Item(0).Number(), Item(1).Number(), Item(2).Number());
	}

	FRotator FJsonField::Rotator3() const
	{
		const FVector Parts = Vector3();
		return FRotator(Parts.X, Parts.Y, Parts.Z);
	}

	void FJsonField::Optional(const char* Key, float& Out) const
	{
		if (Has(Key))
		{
			Out = Member(Key).Float();
		}
	}

	void FJsonField::Optional(const char* Key, bool& Out) const
	{
		if (Has(Key))
		{
			Out = Member(Key).Bool();
		}
	}

	void FJsonField::Optional(const char* Key, int32& Out) const
	{
		if (Has(Key))
		{
			// The range passed to Integer makes the narrowing cast exact.
			Out = static_cast<int32>(Member(Key).Integer(MIN_int32, MAX_int32));
		}
	}
}
