// Cast, CastChecked and ExactCast between object classes.
#pragma once

#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

template <typename To, typename From>
To* Cast(From* Src)
{
	return dynamic_cast<To*>(Src);
}

template <typename To, typename From>
To* Cast(const TObjectPtr<From>& Src)
{
	return dynamic_cast<To*>(Src.Get());
}

template <typename To, typename From>
To* CastChecked(From* Src)
{
	To* Result = dynamic_cast<To*>(Src);
	checkf(Result, "CastChecked to an unrelated class");
	return Result;
}

template <typename To, typename From>
To* CastChecked(const TObjectPtr<From>& Src)
{
	return CastChecked<To>(Src.Get());
}

// Only an object of exactly class To, not of a subclass.
template <typename To, typename From>
To* ExactCast(From* Src)
{
	return Src && Src->GetClass() == To::StaticClass() ? static_cast<To*>(Src) : nullptr;
}
