#pragma once

#include "CoreMinimal.h"

/** One vertex of the water surface. Clipping interpolates all seven fields alike. */
struct FWaterVertex
{
	/** World position, cm. */
	double X = 0.0;
	double Y = 0.0;
	/** Water surface height, cm. */
	double Z = 0.0;
	/** Z minus the vertex's ground minus DepthAboveGroundOffsetCm, cm; positive where water stands above the ground. */
	double DepthAboveGround = 0.0;
	/** Mean weighted flow direction of the counted cells, -1 to 1. */
	double FlowX = 0.0;
	double FlowY = 0.0;
	/** Mean whitewater of the counted cells, 0 to 1. */
	double Foam = 0.0;
};

/** Subtracted from the water over the ground to give DepthAboveGround, cm. */
inline constexpr double DepthAboveGroundOffsetCm = 1.5;

/** A vertex's DepthAboveGround for water at Z over ground at Ground, cm. */
inline double WaterDepthAboveGround(double Z, double Ground)
{
	return Z - Ground - DepthAboveGroundOffsetCm;
}

/** Every field of P + (Q - P) * T, as clipping and refinement cut water edges. */
inline FWaterVertex LerpWaterVertex(const FWaterVertex& P, const FWaterVertex& Q, double T)
{
	return {P.X + (Q.X - P.X) * T, P.Y + (Q.Y - P.Y) * T, P.Z + (Q.Z - P.Z) * T,
		P.DepthAboveGround + (Q.DepthAboveGround - P.DepthAboveGround) * T, P.FlowX + (Q.FlowX - P.FlowX) * T,
		P.FlowY + (Q.FlowY - P.FlowY) * T, P.Foam + (Q.Foam - P.Foam) * T};
}
