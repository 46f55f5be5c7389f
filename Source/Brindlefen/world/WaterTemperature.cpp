#include "NativeRiverReach.h"
#include "ReachGrid.h"
#include "SoilWeights.h"

namespace
{
	/** The climate's own wet test: a cell holding at least this much water, m^3. */
	constexpr double ClimateWetVolume = 1e-8;
	/** The inverse of the world model's cell area, per m^2. */
	constexpr double PerCellArea = 1.0 / ReachCellAreaM2;
	/** Cells per side of a temperature group outside the paddies. */
	constexpr int32 GroupCells = 32;
	/** A paddy's temperature group and soil reach this far into its distance. */
	constexpr double PaddyGroupRadius = 0.94;
	constexpr double PaddySoilRadius = 0.87;
	/** Water of a group that has no temperature yet, and water from outside the grid, degrees Celsius. */
	constexpr double FreshWaterCelsius = 22.0;
	constexpr double OutsideWaterCelsius = 19.0;
	/** The key of water that came from outside the grid; no group has it. */
	const FIntPoint OutsideKey(-2, -2);
	/** A full soil, m of water. */
	constexpr double FullSoilM = 0.035;

	/** One update's sums over the wet cells of a temperature group. */
	struct FTemperatureGroup
	{
		double VolumeSum = 0.0;
		double Temperature = 0.0;
		double DepthSum = 0.0;
		double InflowWeight = 0.0;
		double InflowHeat = 0.0;
		/** Metres of water per game hour exchanged with the air. */
		double ExchangeRate = 0.0;
		int32 CellCount = 0;
	};

	/** Exchange with the air, m per game hour: faster when warm, sunny or hot. */
	double ExchangeRateFor(double Air, double Sun, double Warmth)
	{
		const double Rate = FMath::Max(Air - 20.0, 0.0) * 5e-6 + FMath::Max(Sun, 0.0) * 4.2e-4
			+ (FMath::Max(Warmth - 15.0, 0.0) * 1.4e-5 + 2.8e-5);
		return FMath::Clamp(Rate, 2e-5, 0.0015);
	}

	/** The group's water mixed with its inflow, then relaxed towards the equilibrium with the air and sun. */
	void RelaxGroup(FTemperatureGroup& Group, double Previous, double DtHours, double Sun, double Air)
	{
		double T = Previous;
		if (Group.InflowWeight > 0.0)
		{
			// Never more than 0.8 of the way to the inflow in one update.
			const double Share = FMath::Min(Group.InflowWeight / Group.VolumeSum, 0.8);
			T = T + (Group.InflowHeat / Group.InflowWeight - T) * Share;
		}
		Group.ExchangeRate = ExchangeRateFor(Air, Sun, T);
		const double MeanDepth = FMath::Clamp(Group.DepthSum / FMath::Max(Group.CellCount, 1), 0.045, 2.0);
		const double Keep = FMath::Exp(-0.019808612440191387 * DtHours / MeanDepth);
		const double Equilibrium =
			Air + 7.826086956521739 * FMath::Max(Sun, 0.0) - 29589.371980676326 * Group.ExchangeRate;
		Group.Temperature = FMath::Clamp(T + (Equilibrium - T) * (1.0 - Keep), 1.0, 50.0);
	}

	/** The soil dries the faster the wetter it is, and in warm, sunny air; a dry soil leaves the map. */
	void DrySoil(TMap<int32, double>& SoilMoisture, double DtHours, double Sun, double Air)
	{
		const double Rate = FMath::Clamp(FMath::Max(Air - 15.0, 0.0) * 1.4e-5 + FMath::Max(Sun, 0.0) * 4.2e-4
				+ (FMath::Max(Air - 20.0, 0.0) * 5e-6 + 2.8e-5),
			2e-5, 0.0015);
		for (auto It = SoilMoisture.CreateIterator(); It; ++It)
		{
			const double Moisture = It->Value;
			const double Dried =
				FMath::Max(Moisture - DtHours * Rate * (FMath::Clamp(Moisture / FullSoilM, 0.0, 1.0) * 0.6 + 0.1), 0.0);
			if (Dried == 0.0)
			{
				It.RemoveCurrent();
			}
			else
			{
				It->Value = Dried;
			}
		}
	}

	/** Silt holds water back, rock sheds it: metres per game hour. */
	double InfiltrationRate(const FSoilWeights& Soil)
	{
		const double Rate = (1.0 - Soil.WeightB) * 0.004 + Soil.WeightB * 2.5e-4 - Soil.WeightG * 0.0039;
		return FMath::Clamp(Rate, 8e-5, 0.004);
	}
}

FIntPoint ANativeRiverReach::TileKeyOf(int32 Column, int32 Row) const
{
	if (RicePlants)
	{
		const int32 Paddy = PaddyIndexAt(Column + 0.5, Row + 0.5, PaddyGroupRadius);
		if (Paddy != -1)
		{
			return FIntPoint(-1, Paddy);
		}
	}
	return FIntPoint(Column / GroupCells, Row / GroupCells);
}

FSoilWeights ANativeRiverReach::SoilAt(int32 Column, int32 Row) const
{
	FSoilWeights Soil{0.15, 0.12};
	const int64 Index = (static_cast<int64>(Row) * ReachGridVertices + Column) * 3;
	if (Index >= 0 && Index + 2 < WeightGrid.Num())
	{
		Soil.WeightG = WeightGrid[Index + 1] / 255.0;
		Soil.WeightB = WeightGrid[Index + 2] / 255.0;
	}
	if (RicePlants && PaddyIndexAt(Column + 0.5, Row + 0.5, PaddySoilRadius) != -1)
	{
		Soil = FSoilWeights{0.9, 0.03};
	}
	return Soil;
}

void ANativeRiverReach::UpdateWaterTemperature(double DtHours, double Sun, double Air)
{
	FPatchModel& Model = *WorldModel;
	const auto CellOf = [&Model](int32 Index) { return FIntPoint(Index % Model.Width, Index / Model.Width); };
	// Reading through the model refuses an index outside the grid with its own error.
	const auto VolumeOf = [&Model, &CellOf](int32 Index)
	{
		const FIntPoint Cell = CellOf(Index);
		return Model.CellRef(Cell.X, Cell.Y).Volume;
	};

	TMap<FIntPoint, FTemperatureGroup> Groups;
	for (const int32 Index : Model.Active)
	{
		const double Volume = VolumeOf(Index);
		if (Volume >= ClimateWetVolume)
		{
			const FIntPoint Cell = CellOf(Index);
			FTemperatureGroup& Group = Groups.FindOrAdd(TileKeyOf(Cell.X, Cell.Y));
			Group.VolumeSum += Volume;
			Group.DepthSum += Volume * PerCellArea;
			Group.CellCount += 1;
		}
	}

	// Water that crossed into a group brings the temperature of where it came from.
	for (const FPatchTransfer& Transfer : Model.Transfers)
	{
		if (Transfer.To == -1)
		{
			continue;
		}
		const FIntPoint To = CellOf(Transfer.To);
		const FIntPoint TargetKey = TileKeyOf(To.X, To.Y);
		FIntPoint SourceKey = OutsideKey;
		if (Transfer.From != -1)
		{
			const FIntPoint From = CellOf(Transfer.From);
			SourceKey = TileKeyOf(From.X, From.Y);
		}
		FTemperatureGroup* Target = Groups.Find(TargetKey);
		if (SourceKey == TargetKey || !Target)
		{
			continue;
		}
		const double* SourceTemperature = WaterTemperatures.Find(SourceKey);
		const double Source = Transfer.From == -1 ? OutsideWaterCelsius
												  : (SourceTemperature ? *SourceTemperature : FreshWaterCelsius);
		const double Weight = DtHours * 500.0 * Transfer.Volume;
		Target->InflowWeight += Weight;
		Target->InflowHeat += Source * Weight;
	}

	for (TPair<FIntPoint, FTemperatureGroup>& Entry : Groups)
	{
		const double* Previous = WaterTemperatures.Find(Entry.Key);
		RelaxGroup(Entry.Value, Previous ? *Previous : FreshWaterCelsius, DtHours, Sun, Air);
	}
	// Groups that lost all their water lose their temperature with it.
	WaterTemperatures.Empty();
	for (const TPair<FIntPoint, FTemperatureGroup>& Entry : Groups)
	{
		WaterTemperatures.Add(Entry.Key, Entry.Value.Temperature);
	}

	DrySoil(SoilMoisture, DtHours, Sun, Air);

	// Evaporation at the group's rate, then what the soil can still take up.
	for (const int32 Index : Model.Active)
	{
		if (VolumeOf(Index) < ClimateWetVolume)
		{
			continue;
		}
		const FIntPoint Cell = CellOf(Index);
		const FTemperatureGroup* Group = Groups.Find(TileKeyOf(Cell.X, Cell.Y));
		if (!Group)
		{
			continue;
		}
		const FSoilWeights Soil = SoilAt(Cell.X, Cell.Y);
		Model.TakeVolume(Index, DtHours * Group->ExchangeRate * ReachCellAreaM2);
		double& Moisture = SoilMoisture.FindOrAdd(Index, 0.0);
		const double Uptake = FMath::Min(DtHours * InfiltrationRate(Soil) * (1.0 - Moisture / FullSoilM),
								  FMath::Max(FullSoilM - Moisture, 0.0))
			* ReachCellAreaM2;
		Moisture += Model.TakeVolume(Index, Uptake) * PerCellArea;
	}
}
