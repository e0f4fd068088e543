#pragma once

namespace quillon {

// How many descriptors the process may have open at once (the soft limit),
// after raising it to the most the system allows this process (the hard
// limit). A walk over a wide tree keeps one open per folder when it can;
// the usual soft limit of 1,024 is a default for programs that use select(),
// which this program does not.
long RaiseDescriptorLimit();

// The soft limit as it stands.
long DescriptorLimit();

}  // namespace quillon
