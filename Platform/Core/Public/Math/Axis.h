/*
 * Selects an axis by name; X is 1, since None takes 0.
 */
#pragma once

namespace EAxis
{
	enum Type
	{
		None,
		X,
		Y,
		Z,
	};
}
