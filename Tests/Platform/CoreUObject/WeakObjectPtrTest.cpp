// Weak references go null when their object is destroyed, also after its
// registry slot is given to a new object.
#include "UObject/Object.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtrTemplates.h"

#include <gtest/gtest.h>

namespace
{
	// Adds nothing to UObject; the tests only need a class that NewObject can make.
	class UWeakTarget : public UObject
	{
		UCLASS_BODY(UWeakTarget, UObject)
	};
}

TEST(WeakObjectPtrTest, NullOnceDestroyedEvenAfterSlotReuse)
{
	UWeakTarget* Target = NewObject<UWeakTarget>();
	TWeakObjectPtr<UWeakTarget> Weak(Target);
	EXPECT_EQ(Weak.Get(), Target);
	EXPECT_TRUE(IsValid(Target));

	Target->MarkAsGarbage();
	EXPECT_EQ(Weak.Get(), nullptr);
	EXPECT_TRUE(Weak.IsStale());
	EXPECT_FALSE(IsValid(Target));

	// The index is read while the marked object still exists; after the collection Target must not
	// be dereferenced.
	const uint32 Slot = Target->GetUniqueID();
	EXPECT_GE(CollectGarbage(), 1);
	UWeakTarget* Reused = nullptr;
	// Up to eight objects are made, since the freed slot need not be the first one handed out. The
	// loop stops at the first match.
	for (int32 Attempt = 0; Attempt < 8 && !Reused; ++Attempt)
	{
		UWeakTarget* Fresh = NewObject<UWeakTarget>();
		if (Fresh->GetUniqueID() == Slot)
		{
			Reused = Fresh;
		}
	}
	ASSERT_NE(Reused, nullptr) << "the freed slot should be handed out again";
	EXPECT_EQ(Weak.Get(), nullptr);
	// Both references name the same slot, so comparing by index alone would wrongly make them
	// equal.
	EXPECT_NE(TWeakObjectPtr<UWeakTarget>(Reused), Weak);
}

TEST(WeakObjectPtrTest, CollectGarbageFreesWhatDestroyedObjectsOwn)
{
	UWeakTarget* Outer = NewObject<UWeakTarget>();
	UWeakTarget* Inner = NewObject<UWeakTarget>(Outer);
	TWeakObjectPtr<UWeakTarget> WeakInner(Inner);
	Outer->MarkAsGarbage();
	EXPECT_EQ(WeakInner.Get(), Inner) << "only the outer was destroyed";
	// The inner object was not marked itself; it goes in this collection because its outer does.
	CollectGarbage();
	EXPECT_EQ(WeakInner.Get(), nullptr);
}
