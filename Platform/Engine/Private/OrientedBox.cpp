/*
 * Computes the world bounds of a rotated box and traces a segment against it. The trace moves the
 * segment into the box's own frame, clips it against the three pairs of faces and turns the normal
 * of the entry face back to world space.
 */
#include "Collision/OrientedBox.h"

#include <algorithm>
#include <cmath>

namespace UE::Collision
{
	FBox FOrientedBox::GetBounds() const
	{
		const FVector AxisX = Rotation.RotateVector(FVector(HalfExtent.X, 0.0, 0.0));
		const FVector AxisY = Rotation.RotateVector(FVector(0.0, HalfExtent.Y, 0.0));
		const FVector AxisZ = Rotation.RotateVector(FVector(0.0, 0.0, HalfExtent.Z));
		// Summing absolute parts gives the farthest corner on each world axis: half extents of 10
		// turned 45 degrees about Z reach about 14.14 in X and Y.
		const FVector Reach(std::abs(AxisX.X) + std::abs(AxisY.X) + std::abs(AxisZ.X),
			std::abs(AxisX.Y) + std::abs(AxisY.Y) + std::abs(AxisZ.Y), std::abs(AxisX.Z) + std::abs(AxisY.Z) + std::abs(AxisZ.Z));
		return FBox(Center - Reach, Center + Reach);
	}

	namespace
	{
		bool IsIdentityRotation(const FQuat& Rotation)
		{
			return Rotation.X == 0.0 && Rotation.Y == 0.0 && Rotation.Z == 0.0;
		}

		FVector ToLocal(const FQuat& Rotation, const FVector& Vector)
		{
			return IsIdentityRotation(Rotation) ? Vector : Rotation.UnrotateVector(Vector);
		}

		FVector ToWorld(const FQuat& Rotation, const FVector& Vector)
		{
			return IsIdentityRotation(Rotation) ? Vector : Rotation.RotateVector(Vector);
		}

		void FillStartInside(const FOrientedBox& Box, const FVector& Start, const FVector& End, const FVector& LocalStart,
			FPrimitiveTraceResult& OutResult)
		{
			// The depth is the distance to the nearest face: with half extents of 10 and a local
			// start of (7, 0, 0) it is 3.
			double Depth = Box.HalfExtent.X - std::abs(LocalStart.X);
			Depth = std::min(Depth, Box.HalfExtent.Y - std::abs(LocalStart.Y));
			Depth = std::min(Depth, Box.HalfExtent.Z - std::abs(LocalStart.Z));
			const FVector Direction = (End - Start).GetSafeNormal();
			OutResult.Time = 0.0;
			OutResult.ImpactPoint = Start;
			OutResult.ImpactNormal = Direction.IsZero() ? FVector::UpVector : -Direction;
			OutResult.bStartPenetrating = true;
			OutResult.PenetrationDepth = Depth;
			OutResult.FaceIndex = -1;
		}
	}

	bool TraceOrientedBox(const FOrientedBox& Box, const FVector& Start, const FVector& End, double MaxTime,
		FPrimitiveTraceResult& OutResult)
	{
		const FVector LocalStart = ToLocal(Box.Rotation, Start - Box.Center);
		const FVector LocalDelta = ToLocal(Box.Rotation, End - Start);
		const FVector& H = Box.HalfExtent;
		// The surface counts as inside, so a segment starting on a face hits at time 0.
		if (std::abs(LocalStart.X) <= H.X && std::abs(LocalStart.Y) <= H.Y && std::abs(LocalStart.Z) <= H.Z)
		{
			FillStartInside(Box, Start, End, LocalStart, OutResult);
			return true;
		}
		double Enter = 0.0;
		double Exit = MaxTime;
		int32 EnterAxis = -1;
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			const double S = LocalStart[Axis];
			const double D = LocalDelta[Axis];
			// Parallel to this pair of faces: the segment is either outside them for good or not
			// limited by them.
			if (D == 0.0)
			{
				if (std::abs(S) > H[Axis])
				{
					return false;
				}
				continue;
			}
			// With H 10, S -30 and D 40, Near is 20 / 40 = 0.5 and Far is 40 / 40 = 1.
			const double Near = ((D > 0.0 ? -H[Axis] : H[Axis]) - S) / D;
			const double Far = ((D > 0.0 ? H[Axis] : -H[Axis]) - S) / D;
			// The face entered last is the one struck, so its axis gives the normal.
			if (Near > Enter)
			{
				Enter = Near;
				EnterAxis = Axis;
			}
			Exit = std::min(Exit, Far);
			if (Enter > Exit)
			{
				return false;
			}
		}
		// With no entry axis there is no face to report, and the indexing below would use -1.
		if (EnterAxis < 0)
		{
			return false;
		}
		FVector LocalNormal(0.0, 0.0, 0.0);
		LocalNormal[EnterAxis] = LocalDelta[EnterAxis] > 0.0 ? -1.0 : 1.0;
		OutResult.Time = Enter;
		OutResult.ImpactPoint = Start + (End - Start) * Enter;
		if (IsIdentityRotation(Box.Rotation))
		{
			// The face itself, rather than a point a rounding step beside it.
			OutResult.ImpactPoint[EnterAxis] = Box.Center[EnterAxis] + LocalNormal[EnterAxis] * H[EnterAxis];
		}
		OutResult.ImpactNormal = ToWorld(Box.Rotation, LocalNormal);
		OutResult.bStartPenetrating = false;
		OutResult.PenetrationDepth = 0.0;
		OutResult.FaceIndex = -1;
		return true;
	}
}
