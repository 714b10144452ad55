#pragma once
// The fixed-node rules of the equations page: six rules on [-1, 1], each a table of nodes in
// ascending order and a table of weights at the same positions, applied to one interval by
// IntegrateInterval. The composite integrals of the analytic solutions call it once per
// subinterval.
//
// Arithmetic follows the page's convention: every intermediate result is formed in extended
// precision (long double, 64-bit significand) and rounded to a double where it is stored.
#include <array>
#include <concepts>
#include <cstddef>
#include <span>

namespace trelok {

// The rule number: the item index of the rule list, 0 to 5 (3 by default); any other value
// selects no rule.
using QuadratureMethod = int;

inline constexpr QuadratureMethod kDefaultQuadratureMethod = 3;

// The item texts of the rule list. Three of them name twice the nodes their rule evaluates:
// item 2 evaluates the 10-node table, item 3 the 15-node one, item 5 the 7-node one.
inline constexpr std::array<const char*, 6> kQuadratureMethodTexts = {
    "Gauss   8 - points", "Gauss  10 - points",     "Gauss  20 - points",
    "Gauss  30 - points", "Czebyszev   6 - points", "Czebyszev 14 - points",
};

namespace quadrature_tables {

// Gauss-Legendre nodes and weights (A&S Table 25.4), stored with 8 decimals.
inline constexpr std::array<double, 8> kGauss8Nodes = {-0.96028986, -0.79666648, -0.52553242, -0.18343464,
                                                       0.18343464,  0.52553242,  0.79666648,  0.96028986};
inline constexpr std::array<double, 8> kGauss8Weights = {0.10122854, 0.22238104, 0.31370664, 0.36268378,
                                                         0.36268378, 0.31370664, 0.22238104, 0.10122854};

// Gauss-Legendre, 10 nodes (A&S Table 25.4), 15 decimals.
inline constexpr std::array<double, 10> kGauss10Nodes = {
    -0.973906528517172, -0.865063366688985, -0.679409568299024, -0.433395394129247, -0.148874338981631,
    0.148874338981631,  0.433395394129247,  0.679409568299024,  0.865063366688985,  0.973906528517172};
inline constexpr std::array<double, 10> kGauss10Weights = {
    0.066671344308688, 0.149451349150581, 0.219086362515982, 0.269266719309996, 0.295524224714753,
    0.295524224714753, 0.269266719309996, 0.219086362515982, 0.149451349150581, 0.066671344308688};

// The table of item 2: a second copy of the 10-node values, stored apart as the page stores it.
inline constexpr std::array<double, 10> kGauss20ItemNodes = {
    -0.973906528517172, -0.865063366688985, -0.679409568299024, -0.433395394129247, -0.148874338981631,
    0.148874338981631,  0.433395394129247,  0.679409568299024,  0.865063366688985,  0.973906528517172};
inline constexpr std::array<double, 10> kGauss20ItemWeights = {
    0.066671344308688, 0.149451349150581, 0.219086362515982, 0.269266719309996, 0.295524224714753,
    0.295524224714753, 0.269266719309996, 0.219086362515982, 0.149451349150581, 0.066671344308688};

// Gauss-Legendre, 15 nodes (A&S Table 25.4), 15 decimals (one node with 14).
inline constexpr std::array<double, 15> kGauss15Nodes = {
    -0.987992518020485, -0.937273392400706, -0.848206583410427, -0.72441773136017,
    -0.570972172608539, -0.394151347077563, -0.201194093997435, 0.0,
    0.201194093997435,  0.394151347077563,  0.570972172608539,  0.72441773136017,
    0.848206583410427,  0.937273392400706,  0.987992518020485};
inline constexpr std::array<double, 15> kGauss15Weights = {
    0.030753241996117, 0.070366047488108, 0.107159220467172, 0.139570677926154, 0.166269205816994,
    0.186161000015562, 0.198431485327111, 0.202578241925561, 0.198431485327111, 0.186161000015562,
    0.166269205816994, 0.139570677926154, 0.107159220467172, 0.070366047488108, 0.030753241996117};

// Chebyshev's equal-weight rules (A&S 25.4.43, Table 25.5), nodes with 6 decimals; the weights
// are the doubles nearest to 2/n.
inline constexpr std::array<double, 6> kChebyshev6Nodes = {-0.866247, -0.422519, -0.266635,
                                                           0.266635,  0.422519,  0.866247};
inline constexpr std::array<double, 6> kChebyshev6Weights = {1.0 / 3, 1.0 / 3, 1.0 / 3,
                                                             1.0 / 3, 1.0 / 3, 1.0 / 3};

inline constexpr std::array<double, 7> kChebyshev7Nodes = {-0.883862, -0.529657, -0.323912, 0.0,
                                                           0.323912,  0.529657,  0.883862};
inline constexpr std::array<double, 7> kChebyshev7Weights = {2.0 / 7, 2.0 / 7, 2.0 / 7, 2.0 / 7,
                                                             2.0 / 7, 2.0 / 7, 2.0 / 7};

}  // namespace quadrature_tables

// A function of (lo, hi, t, x, ξ), the common form of the initial conditions and integrands.
template <class F>
concept IntegrandLike = std::invocable<const F&, double, double, double, double, double>;

namespace detail {

// The rule of fixed tables applied to [a, b]: r = (b − a)·0.5 and m = (a + b)·0.5; at each node
// ξ_i, ascending, p = m + r·ξ_i and sum = sum + w_i·f(lo, hi, t, x, p), both rounded to double;
// the result is sum·r.
template <std::size_t N, IntegrandLike F>
double ApplyRule(const std::array<double, N>& nodes, const std::array<double, N>& weights, const F& integrand,
                 double lo, double hi, double a, double b, double t, double x)
{
    using Extended = long double;
    const double r = static_cast<double>((Extended(b) - a) * 0.5);
    const double m = static_cast<double>((Extended(a) + b) * 0.5);
    double sum = 0.0;
    for (std::size_t i = 0; i < N; ++i) {
        const double p = static_cast<double>(m + Extended(r) * nodes[i]);
        const double v = integrand(lo, hi, t, x, p);
        sum = static_cast<double>(sum + Extended(weights[i]) * v);
    }
    return static_cast<double>(Extended(sum) * r);
}

}  // namespace detail

// Calls visit(nodes, weights) with the tables of rule `method` (std::arrays of one size) and
// returns its value, or returns `none` for a number that selects no rule.
template <class Visit, class Value>
Value VisitQuadratureRule(QuadratureMethod method, const Visit& visit, Value none)
{
    using namespace quadrature_tables;
    switch (method) {
    case 0:
        return visit(kGauss8Nodes, kGauss8Weights);
    case 1:
        return visit(kGauss10Nodes, kGauss10Weights);
    case 2:
        return visit(kGauss20ItemNodes, kGauss20ItemWeights);
    case 3:
        return visit(kGauss15Nodes, kGauss15Weights);
    case 4:
        return visit(kChebyshev6Nodes, kChebyshev6Weights);
    case 5:
        return visit(kChebyshev7Nodes, kChebyshev7Weights);
    default:
        return none;
    }
}

// The tables of one rule, or empty spans for a number that selects none.
struct QuadratureRule {
    std::span<const double> nodes;
    std::span<const double> weights;
};

inline QuadratureRule QuadratureRuleOf(QuadratureMethod method)
{
    return VisitQuadratureRule(
        method,
        [](const auto& nodes, const auto& weights) {
            return QuadratureRule{nodes, weights};
        },
        QuadratureRule{});
}

// One interval [a, b] (a may exceed b or equal it) by the rule `method`: the integrand is called
// once per node of the rule, with lo, hi, t and x passed through. A method outside 0 to 5 calls
// nothing and gives 0.
template <IntegrandLike F>
double IntegrateInterval(const F& integrand, double lo, double hi, QuadratureMethod method, double a,
                         double b, double t, double x)
{
    return VisitQuadratureRule(
        method,
        [&](const auto& nodes, const auto& weights) {
            return detail::ApplyRule(nodes, weights, integrand, lo, hi, a, b, t, x);
        },
        0.0);
}

}  // namespace trelok
