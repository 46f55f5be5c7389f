#include "Components/PrimitiveComponent.h"
#include "NativeRiverReach.h"
#include "ProceduralMeshComponent.h"
#include "RicePaddy.h"
#include "Smoothstep.h"
#include "VertexColorMaterial.h"

namespace
{
	// Outside this window of rows and columns no point lies in a paddy.
	constexpr double PaddyFirstRow = 245.0;
	constexpr double PaddyLastRow = 289.0;
	constexpr double PaddyFirstColumn = 476.0;
	constexpr double PaddyLastColumn = 526.0;
	constexpr double FarFromAnyPaddy = 10.0;

	// The carving covers the whole window, so its fade meets the untouched ground.
	constexpr int32 CarveFirstRow = 245;
	constexpr int32 CarveLastRow = 289;
	constexpr int32 CarveFirstColumn = 476;
	constexpr int32 CarveLastColumn = 526;
	/** Distance at which the carving has faded out. */
	constexpr double CarveReach = 1.58;
	/** Columns from the river's centre inside which the river bed is left alone. */
	constexpr double CarveRiverClearance = 3.8;
	/** Changes this small are not worth an edit, cm. */
	constexpr double CarveSmallestDeltaCm = 0.035;
	constexpr double RimHeightCm = 812.0;
}

double ANativeRiverReach::PaddyCentreColumn(const FRicePaddy& Paddy, double Row)
{
	const double V = (Row - Paddy.CentreRow) / Paddy.HalfLength;
	// The centre line follows the river at a distance that swells and bends.
	return RiverCentreColumn(Row) + Paddy.Side * (Paddy.BankOffset + 0.52 * FMath::Sin(2.5 * V) + 0.88 * V * V);
}

double ANativeRiverReach::PaddyDistance(const FRicePaddy& Paddy, double Column, double Row)
{
	if (Row < PaddyFirstRow || Row > PaddyLastRow || Column < PaddyFirstColumn || Column > PaddyLastColumn)
	{
		return FarFromAnyPaddy;
	}
	const double V = (Row - Paddy.CentreRow) / Paddy.HalfLength;
	const double U = (Column - PaddyCentreColumn(Paddy, Row)) / Paddy.HalfWidth;
	const double A = (U == 0.0 && V == 0.0) ? 0.0 : FMath::Atan2(V, U);
	// An ellipse whose outline two waves make irregular.
	const double Side = Paddy.Side;
	return FMath::Sqrt(U * U + V * V)
		/ (1.0 + 0.09 * FMath::Sin(0.45 * Side + 3.0 * A) + 0.064 * FMath::Cos(2.0 * A + 1.1 * Side));
}

int32 ANativeRiverReach::PaddyIndexAt(double Column, double Row, double Radius)
{
	for (int32 Index = 0; Index < static_cast<int32>(UE_ARRAY_COUNT(RicePaddyTable)); ++Index)
	{
		if (PaddyDistance(RicePaddyTable[Index], Column, Row) < Radius)
		{
			return Index;
		}
	}
	return -1;
}

bool ANativeRiverReach::CarveRicePaddies()
{
	TArray<FHeightEdit> Edits;
	for (int32 Row = CarveFirstRow; Row <= CarveLastRow; ++Row)
	{
		for (int32 Column = CarveFirstColumn; Column <= CarveLastColumn; ++Column)
		{
			double DeltaCm = 0.0;
			if (PaddyCarveDelta(Column, Row, DeltaCm))
			{
				Edits.Add(FHeightEdit{Column, Row, DeltaCm});
			}
		}
	}
	if (!ApplyHeightEdits(Edits, true))
	{
		return false;
	}
	CreateRicePlants();
	BuildRicePlants();
	return true;
}

bool ANativeRiverReach::PaddyCarveDelta(int32 Column, int32 Row, double& OutDeltaCm) const
{
	const double Height = VertexHeight(Column, Row);
	for (const FRicePaddy& Paddy : RicePaddyTable)
	{
		const double F = PaddyDistance(Paddy, Column, Row);
		const double O = (Column - RiverCentreColumn(Row)) * Paddy.Side;
		if (F >= CarveReach || O < CarveRiverClearance)
		{
			continue;
		}
		// A flat floor inside 0.72 rises to the rim by 1.04; from 1.14 it fades
		// into the ground, and it fades in beside the river.
		const double Rim = RimHeightCm + 7.0 * FMath::Sin(Paddy.Side + 0.71 * Row);
		const double Target = Paddy.FloorCm + (Rim - Paddy.FloorCm) * Smoothstep(F, 0.72, 1.04);
		OutDeltaCm = (Target - Height) * (1.0 - Smoothstep(F, 1.14, CarveReach))
			* Smoothstep(O, CarveRiverClearance, 5.05);
		return FMath::Abs(OutDeltaCm) > CarveSmallestDeltaCm;
	}
	return false;
}

void ANativeRiverReach::CreateRicePlants()
{
	UProceduralMeshComponent* Plants = NewObject<UProceduralMeshComponent>(this, TEXT("RicePaddyPlants"));
	AddInstanceComponent(Plants);
	Plants->SetupAttachment(GetRootComponent());
	Plants->SetCollisionEnabled(ECollisionEnabled::NoCollision);
	Plants->SetCastShadow(false);
	Plants->RegisterComponent();
	Plants->SetMaterial(0, LoadVertexColorMaterial());
	RicePlants = Plants;
}

FLinearColor ANativeRiverReach::PaddyTileColour(const FLinearColor& Colour, int32 X, int32 Y)
{
	// Toward a wet-floor colour inside the paddy, untouched from its rim outward.
	static constexpr double Target[3] = {0.16, 0.045, 0.795};
	for (const FRicePaddy& Paddy : RicePaddyTable)
	{
		const double D = PaddyDistance(Paddy, X, Y);
		if (D < 0.99)
		{
			const double W = 1.0 - Smoothstep(D, 0.65, 0.99);
			return FLinearColor(static_cast<float>(Colour.R + (Target[0] - Colour.R) * W),
				static_cast<float>(Colour.G + (Target[1] - Colour.G) * W),
				static_cast<float>(Colour.B + (Target[2] - Colour.B) * W), Colour.A);
		}
	}
	return Colour;
}
