/*
 * Checks that the timestep is finite, above 0 and at most 0.19, then runs the model's sparse or
 * dense step.
 */
#include "PatchModel.h"

#include "PatchModelErrors.h"
#include "PatchStepFlow.h"

#include <stdexcept>

namespace
{
constexpr double MaxTimestep = 0.19;
}

void FPatchModel::Step(double Dt)
{
	PatchModelErrors::RequireFinite(Dt);
	if (!(Dt > 0.0) || Dt > MaxTimestep)
	{
		throw std::invalid_argument(PatchModelErrors::BadTimestep);
	}
	if (bSparse)
	{
		PatchStepFlow::StepSparse(*this, Dt);
	}
	else
	{
		PatchStepFlow::StepDense(*this, Dt);
	}
}
