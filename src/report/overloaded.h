// One lambda per alternative of a variant, for std::visit: a kind of item or
// page operation that gains no lambda fails to build instead of silently
// drawing nothing.
#pragma once

namespace tamarek::report {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace tamarek::report
