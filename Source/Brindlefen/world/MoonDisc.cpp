#include "ClimateClock.h"
#include "MeshSectionBuffers.h"
#include "NativeRiverReach.h"
#include "ProceduralMeshComponent.h"

namespace
{
	constexpr double TwoPi = 6.283185307179586;
	constexpr double MoonDiscRadiusCm = 950.0;
	/** Steps over the half circle from the top of the disc to its bottom. */
	constexpr int32 MoonDiscSteps = 40;
	/** pi / 40 in single precision. */
	constexpr float MoonDiscStepRadians = 0.07853982f;
	/** 1 / 1900: the disc's width in texture space. */
	constexpr double MoonDiscUVPerCm = 0.0005263157894736842;
	/** Below this lit fraction the disc is not drawn at all. */
	constexpr double MoonDiscMinLit = 0.001;

	void AddMoonDiscVertex(FMeshSectionBuffers& Buffers, double Y, double Z, double V, const FLinearColor& Color)
	{
		Buffers.Vertices.Add(FVector(0.0, Y, Z));
		Buffers.Normals.Add(FVector(1.0, 0.0, 0.0));
		Buffers.UV0.Add(FVector2D(Y * MoonDiscUVPerCm + 0.5, V));
		Buffers.VertexColors.Add(Color);
	}

	/** Terminator and limb of each step, 2i and 2i + 1; the strip between them in both windings. */
	void BuildMoonDiscStrip(FMeshSectionBuffers& Buffers, double Terminator, double Side)
	{
		for (int32 I = 0; I <= MoonDiscSteps; ++I)
		{
			const float Theta = static_cast<float>(I) * MoonDiscStepRadians;
			const double R = MoonDiscRadiusCm * FMath::Sin(static_cast<double>(Theta));
			const double Z = MoonDiscRadiusCm * FMath::Cos(static_cast<double>(Theta));
			// Brighter towards the middle of the disc.
			const float G = static_cast<float>(0.2 * FMath::Sin(static_cast<double>(Theta)) + 0.78);
			const double V = (FMath::Cos(static_cast<double>(Theta)) + 1.0) * 0.5;
			AddMoonDiscVertex(Buffers, Terminator * R, Z, V, FLinearColor(0.54f * G, 0.58f * G, 0.68f * G, G));
			AddMoonDiscVertex(Buffers, Side * R, Z, V, FLinearColor(0.84f * G, 0.87f * G, 0.96f * G, G));
		}
		for (int32 I = 1; I <= MoonDiscSteps; ++I)
		{
			const int32 T0 = 2 * I - 2;
			const int32 L0 = 2 * I - 1;
			const int32 T1 = 2 * I;
			const int32 L1 = 2 * I + 1;
			Buffers.Triangles.Append({T0, L0, T1, L0, L1, T1, T0, T1, L0, L0, T1, L1});
		}
	}
}

void ANativeRiverReach::BuildMoonDisc(double Phase)
{
	if (!MoonDisc)
	{
		return;
	}
	FMeshSectionBuffers Buffers;
	if (MoonLitFraction(Phase) > MoonDiscMinLit)
	{
		// The lit part lies between the terminator ellipse and the limb on the lit side.
		const double Side = Phase >= 0.5 ? -1.0 : 1.0;
		BuildMoonDiscStrip(Buffers, FMath::Cos(TwoPi * Phase) * Side, Side);
	}
	UploadMeshSection(Buffers, MoonDisc, 0, false);
	// Recorded for an empty disc too, so a new moon is not rebuilt every update.
	ShownMoonPhase = Phase;
}
