// Classes declared with UCLASS_BODY: their chain, their names, the factory, and
// the casts and class references built on them.
#include "Templates/Casts.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
	class UTestBase : public UObject
	{
		UCLASS_BODY(UTestBase, UObject)
	public:
		// The base value is 1 and the derived constructor sets 2, so reading 2 proves which
		// constructor ran.
		int32 Value = 1;
	};

	class UTestDerived : public UTestBase
	{
		UCLASS_BODY(UTestDerived, UTestBase)
	public:
		UTestDerived() { Value = 2; }
	};

	class UTestOther : public UObject
	{
		UCLASS_BODY(UTestOther, UObject)
	};

	// The pure function makes the class impossible to instantiate, so its class object has the
	// abstract flag and no constructor.
	class UTestAbstract : public UObject
	{
		UCLASS_BODY(UTestAbstract, UObject)
	public:
		virtual void Pure() = 0;
	};
}

TEST(ClassTest, ChainNamesAndFactory)
{
	UClass* Derived = UTestDerived::StaticClass();
	EXPECT_EQ(Derived->GetSuperClass(), UTestBase::StaticClass());
	EXPECT_EQ(Derived->GetSuperClass()->GetSuperClass(), UObject::StaticClass());
	// UObject is the root, so walking up the chain ends in null here.
	EXPECT_EQ(UObject::StaticClass()->GetSuperClass(), nullptr);
	EXPECT_TRUE(Derived->IsChildOf(UObject::StaticClass()));
	// The relation goes one way: a base is not a child of its derived class.
	EXPECT_FALSE(UTestBase::StaticClass()->IsChildOf(Derived));
	// The leading U of the C++ name is not part of the class name.
	EXPECT_EQ(Derived->GetName(), TEXT("TestDerived"));

	// Made through the class, the object is the derived one with its outer and name.
	UObject* Outer = NewObject<UTestOther>();
	// The class to build is only known at run time here, so the result is a plain UObject pointer
	// and the checks below have to cast it.
	UObject* Made = StaticConstructObject(Derived, Outer, FName(TEXT("Made")));
	ASSERT_NE(Cast<UTestDerived>(Made), nullptr);
	EXPECT_EQ(Cast<UTestDerived>(Made)->Value, 2);
	EXPECT_EQ(Made->GetClass(), Derived);
	EXPECT_EQ(Made->GetOuter(), Outer);
	EXPECT_EQ(Made->GetName(), TEXT("Made"));
	// The path is the outer's path, a dot and the object's own name.
	EXPECT_EQ(Made->GetPathName(), Outer->GetPathName() + TEXT(".Made"));
	EXPECT_TRUE(UTestAbstract::StaticClass()->HasAnyClassFlags(CLASS_Abstract));
	EXPECT_EQ(UTestAbstract::StaticClass()->GetConstructor(), nullptr);
}

TEST(ClassTest, UnnamedObjectsGetDistinctNames)
{
	UTestOther* First = NewObject<UTestOther>();
	UTestOther* Second = NewObject<UTestOther>();
	// A generated name is the class name and an underscore, followed by something that differs for
	// each object.
	EXPECT_TRUE(First->GetName().StartsWith(TEXT("TestOther_")));
	EXPECT_NE(First->GetName(), Second->GetName());
}

TEST(ClassTest, FindClassByAnyOfItsNames)
{
	UClass* Class = UTestDerived::StaticClass();
	// The lookup takes the short name, the C++ name with its U in any case, and the full script
	// path.
	EXPECT_EQ(UClass::FindClassByName(TEXT("TestDerived")), Class);
	EXPECT_EQ(UClass::FindClassByName(TEXT("utestderived")), Class);
	EXPECT_EQ(UClass::FindClassByName(TEXT("/Script/Tests.TestDerived")), Class);
	EXPECT_EQ(UClass::FindClassByName(TEXT("NoSuchClass")), nullptr);
}

TEST(ClassTest, CastsAndSubclassOf)
{
	// Both objects are held as UObject pointers, so the casts have to go by the run-time class and
	// not by the declared type.
	UObject* Derived = NewObject<UTestDerived>();
	UObject* Other = NewObject<UTestOther>();
	EXPECT_NE(Cast<UTestBase>(Derived), nullptr);
	EXPECT_EQ(Cast<UTestBase>(Other), nullptr);
	EXPECT_EQ(Cast<UTestBase>(static_cast<UObject*>(nullptr)), nullptr);
	EXPECT_TRUE(Derived->IsA<UTestBase>());
	EXPECT_TRUE(Derived->IsA(UTestBase::StaticClass()));
	EXPECT_FALSE(Other->IsA(UTestBase::StaticClass()));
	// ExactCast wants the very class, so a derived object is refused where Cast accepts it.
	EXPECT_EQ(ExactCast<UTestBase>(Derived), nullptr);

	TSubclassOf<UTestBase> Fits = UTestDerived::StaticClass();
	// The assignment compiles for any UClass. The mismatch shows at run time, when Get returns
	// null.
	TSubclassOf<UTestBase> Misfits = UTestOther::StaticClass();
	EXPECT_EQ(Fits.Get(), UTestDerived::StaticClass());
	EXPECT_EQ(Misfits.Get(), nullptr);
	ASSERT_NE(Fits.GetDefaultObject(), nullptr);
	// The default object is built by the derived constructor, so it holds 2 although it is reached
	// through the base type.
	EXPECT_EQ(Fits.GetDefaultObject()->Value, 2);
	EXPECT_TRUE(Fits.GetDefaultObject()->HasAnyFlags(RF_ClassDefaultObject));
}
