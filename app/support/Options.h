#pragma once
// Command-line options of the farshot executable.
