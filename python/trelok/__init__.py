"""Bessel functions of complex order and complex argument, and Gamma, over numpy arrays.

The names and argument order are those of ``scipy.special``::

    >>> import trelok
    >>> trelok.jv(2.5 + 1j, 3.0)
    (0.45551590134165765-0.2543557096055507j)

Every function broadcasts its order and argument as a numpy ufunc does: scalars give a scalar,
arrays of any shape an array of their broadcast shape. Real inputs give float64 where the value
is real (a negative argument gives NaN where the value would be complex, as scipy.special does;
the Hankel functions are always complex); a complex order or argument gives complex128.

The values come from the accurate method (relative error about 1e-13, or 1e-13 of the envelope
near zeros) on the domain |Re v| <= 100, |Im v| <= 10, 0 < |z| <= 1e5. A value that cannot be
computed is NaN, one beyond the double range is inf; ``errstate`` turns these faults into errors
or warnings. Arrays of more than a few thousand points are split over the machine's cores; the
results are the same for any number of threads.
"""
import contextlib as _contextlib
import numbers as _numbers
import operator as _operator
import os as _os
import threading as _threading
import warnings as _warnings

import numpy as _np

from . import _trelok

# A forked child (multiprocessing's default on Linux) has none of the parent's pool threads.
_os.register_at_fork(after_in_child=_trelok.forget_pool_after_fork)

__all__ = [
    "jv", "yv", "iv", "kv", "hankel1", "hankel2",
    "jvp", "yvp", "ivp", "kvp", "h1vp", "h2vp",
    "gamma", "jv_zeros", "errstate", "geterr", "seterr",
    "set_num_threads", "get_num_threads",
]

# The compiled part's function numbers (kFunctions in python/TrelokModule.cpp).
_FUNCTIONS = {name: number for number, name in enumerate(
    ["jv", "yv", "iv", "kv", "hankel1", "hankel2", "jvp", "yvp", "ivp", "kvp", "h1vp", "h2vp", "gamma"])}

# What a real order and a real argument give: "whole" a real value where the order is whole or the
# argument not negative (J, I and their derivatives), "positive" a real value for a positive argument
# (Y, K and theirs), "complex" always a complex value (the Hankel functions), "gamma" a real value.
_REAL_RULE = {
    "jv": "whole", "iv": "whole", "jvp": "whole", "ivp": "whole",
    "yv": "positive", "kv": "positive", "yvp": "positive", "kvp": "positive",
    "hankel1": "complex", "hankel2": "complex", "h1vp": "complex", "h2vp": "complex",
    "gamma": "gamma",
}

_ACTIONS = ("ignore", "warn", "raise")
_state = _threading.local()


def geterr():
    """The current fault policy: ``{"all": "ignore" | "warn" | "raise"}``."""
    return {"all": getattr(_state, "all", "ignore")}


def seterr(all=None):
    """Sets the fault policy of the calling thread and returns the previous one.

    ``"ignore"`` (the default): a value that cannot be computed is NaN and an overflow inf.
    ``"warn"``: the same values, and a RuntimeWarning naming the first failing point.
    ``"raise"``: a FloatingPointError naming the first failing point.
    """
    old = geterr()
    if all is not None:
        if not isinstance(all, str) or all not in _ACTIONS:
            raise ValueError("all must be one of 'ignore', 'warn', 'raise', not %r" % (all,))
        _state.all = all
    return old


@_contextlib.contextmanager
def errstate(all=None):
    """A context in which faults are handled as ``all`` says (see ``seterr``).

    >>> with trelok.errstate(all="raise"):
    ...     trelok.kv(0.0, 0.0)
    Traceback (most recent call last):
    FloatingPointError: kv: Invalid floating point operation at v=0, z=0
    """
    old = seterr(all=all)
    try:
        yield
    finally:
        seterr(**old)


def set_num_threads(threads):
    """Sets the number of threads that large arrays are split over (0: the machine's cores)."""
    threads = _operator.index(threads)
    if threads < 0:
        raise ValueError("the number of threads must not be negative")
    _trelok.set_num_threads(threads)


def get_num_threads():
    """The number of threads that large arrays are split over."""
    return _trelok.get_num_threads()


def _as_numbers(name, what, value):
    array = _np.asarray(value)
    if array.dtype.kind not in "biufc":
        raise TypeError("%s: the %s must be a number or an array of numbers, not %s"
                        % (name, what, type(value).__name__ if array.dtype.kind == "O" else array.dtype))
    return array


def _point_text(array, index):
    value = array[index]
    if _np.iscomplexobj(value):
        return repr(complex(value))
    return "%.17g" % float(value)


def _report(name, message, v, z, index, shape):
    """Raises or warns about the first failing point, as the policy says."""
    action = geterr()["all"]
    if action == "ignore":
        return
    place = _np.unravel_index(index, shape) if shape else ()
    at = ("z=%s" % _point_text(z, index)) if v is None else (
        "v=%s, z=%s" % (_point_text(v, index), _point_text(z, index)))
    where = (" (element %s)" % (tuple(int(i) for i in place),)) if shape else ""
    text = "%s: %s at %s%s" % (name, message, at, where)
    if action == "raise":
        raise FloatingPointError(text)
    _warnings.warn(text, RuntimeWarning, stacklevel=3)


def _check_method(name, method, threshold):
    if not isinstance(method, str):
        raise TypeError("%s: method must be 'accurate' or 'series', not %s" % (name, type(method).__name__))
    if method not in ("accurate", "series"):
        raise ValueError("%s: method must be 'accurate' or 'series', not %r" % (name, method))
    if isinstance(threshold, bool) or not isinstance(threshold, _numbers.Real):
        raise TypeError("%s: threshold must be a real number, not %s" % (name, type(threshold).__name__))


def _evaluate(name, v, z, method, threshold):
    _check_method(name, method, threshold)
    z = _as_numbers(name, "argument", z)
    if v is not None:
        v = _as_numbers(name, "order", v)
        try:
            v, z = _np.broadcast_arrays(v, z)
        except ValueError:
            raise ValueError("%s: the order's shape %s and the argument's shape %s do not broadcast together"
                             % (name, _np.shape(v), _np.shape(z))) from None
    shape = z.shape
    complex_in = z.dtype.kind == "c" or (v is not None and v.dtype.kind == "c")
    flat_z = _np.ascontiguousarray(z, dtype=_np.complex128).ravel()
    flat_v = (_np.zeros_like(flat_z) if v is None
              else _np.ascontiguousarray(v, dtype=_np.complex128).ravel())
    values, first, message = _trelok.evaluate(_FUNCTIONS[name], method, float(threshold), flat_v, flat_z)
    rule = _REAL_RULE[name]
    if complex_in or rule == "complex":
        result = values
    else:
        result = values.real.copy()
        if rule in ("whole", "positive"):
            x = flat_z.real
            nu = flat_v.real
            complex_valued = (x < 0) if rule == "positive" else ((x < 0) & (nu != _np.trunc(nu)))
            if complex_valued.any():
                result[complex_valued] = _np.nan
                index = int(_np.argmax(complex_valued))
                if first < 0 or index < first:
                    first = index
                    message = ("the value is complex for a negative argument"
                               + ("" if rule == "positive" else " and an order that is not whole")
                               + "; pass a complex argument")
    if first >= 0:
        _report(name, message, None if v is None else _np.ravel(v), _np.ravel(z), first, shape)
    result = result.reshape(shape)
    return result[()] if result.ndim == 0 else result


def _derivative(name, base, v, z, n, method, threshold):
    if isinstance(n, bool) or not isinstance(n, _numbers.Integral):
        raise TypeError("%s: n must be an integer, not %s" % (name, type(n).__name__))
    if n == 0:
        return _evaluate(base, v, z, method, threshold)
    if n != 1:
        raise ValueError("%s: only n=0 and n=1 (the first derivative) are supported, not n=%d" % (name, n))
    return _evaluate(name, v, z, method, threshold)


def jv(v, z, method="accurate", threshold=30.0):
    """Bessel function of the first kind J_v(z).

    J_v(z) = sum_k (-1)^k (z/2)^(v+2k) / (k! Gamma(v+k+1)), principal branch (-pi < ph z <= pi).
    Domain |Re v| <= 100, |Im v| <= 10, 0 <= |z| <= 1e5 (J_v(0) is its limit where finite).
    ``method="series"`` uses the power series below ``threshold`` and the large-argument expansion
    above it (real arguments).

    >>> trelok.jv(0, 2.404825557695773)   # the first zero of J_0
    -2.5133544944901823e-17
    """
    return _evaluate("jv", v, z, method, threshold)


def yv(v, z, method="accurate", threshold=30.0):
    """Bessel function of the second kind Y_v(z).

    Y_v(z) = (J_v(z) cos(v pi) - J_(-v)(z)) / sin(v pi) (its limit at whole orders).
    Domain |Re v| <= 100, |Im v| <= 10, 0 < |z| <= 1e5.

    >>> trelok.yv(0, 1.0)
    0.08825696421567694
    """
    return _evaluate("yv", v, z, method, threshold)


def iv(v, z, method="accurate", threshold=30.0):
    """Modified Bessel function of the first kind I_v(z).

    I_v(z) = sum_k (z/2)^(v+2k) / (k! Gamma(v+k+1)), principal branch.
    Domain |Re v| <= 100, |Im v| <= 10, 0 <= |z| <= 1e5. ``method="series"`` as for ``jv``.

    >>> trelok.iv(0, 1.0)
    1.2660658777520082
    """
    return _evaluate("iv", v, z, method, threshold)


def kv(v, z, method="accurate", threshold=30.0):
    """Modified Bessel function of the second kind K_v(z).

    K_v(z) = (pi/2) (I_(-v)(z) - I_v(z)) / sin(v pi) (its limit at whole orders).
    Domain |Re v| <= 100, |Im v| <= 10, 0 < |z| <= 1e5. ``method="series"`` as for ``jv``.

    >>> trelok.kv(0.5, 1.0)   # sqrt(pi/2) e^-1
    0.46106850444789454
    """
    return _evaluate("kv", v, z, method, threshold)


def hankel1(v, z, method="accurate", threshold=30.0):
    """Hankel function of the first kind H1_v(z) = J_v(z) + i Y_v(z); always complex.

    Domain |Re v| <= 100, |Im v| <= 10, 0 < |z| <= 1e5.

    >>> trelok.hankel1(0.5, 1.0)   # -i sqrt(2/(pi z)) e^(iz)
    (0.6713967071418033-0.43109886801837594j)
    """
    return _evaluate("hankel1", v, z, method, threshold)


def hankel2(v, z, method="accurate", threshold=30.0):
    """Hankel function of the second kind H2_v(z) = J_v(z) - i Y_v(z); always complex.

    Domain |Re v| <= 100, |Im v| <= 10, 0 < |z| <= 1e5.

    >>> trelok.hankel2(0.5, 1.0)
    (0.6713967071418033+0.43109886801837594j)
    """
    return _evaluate("hankel2", v, z, method, threshold)


def jvp(v, z, n=1, method="accurate", threshold=30.0):
    """Derivative of J_v(z) with respect to z: J'_v(z) = (J_(v-1)(z) - J_(v+1)(z)) / 2.

    ``n=0`` gives J_v itself; higher derivatives are not supported. Domain as ``jv``.

    >>> trelok.jvp(0, 1.0)   # -J_1(1)
    -0.44005058574493355
    """
    return _derivative("jvp", "jv", v, z, n, method, threshold)


def yvp(v, z, n=1, method="accurate", threshold=30.0):
    """Derivative of Y_v(z) with respect to z: Y'_v(z) = (Y_(v-1)(z) - Y_(v+1)(z)) / 2.

    ``n=0`` gives Y_v itself. Domain as ``yv``.

    >>> trelok.yvp(0, 1.0)   # -Y_1(1)
    0.7812128213002889
    """
    return _derivative("yvp", "yv", v, z, n, method, threshold)


def ivp(v, z, n=1, method="accurate", threshold=30.0):
    """Derivative of I_v(z) with respect to z: I'_v(z) = (I_(v-1)(z) + I_(v+1)(z)) / 2.

    ``n=0`` gives I_v itself. Domain as ``iv``. ``method="series"`` as for ``jv``.

    >>> trelok.ivp(0, 1.0)   # I_1(1)
    0.565159103992485
    """
    return _derivative("ivp", "iv", v, z, n, method, threshold)


def kvp(v, z, n=1, method="accurate", threshold=30.0):
    """Derivative of K_v(z) with respect to z: K'_v(z) = -(K_(v-1)(z) + K_(v+1)(z)) / 2.

    ``n=0`` gives K_v itself. Domain as ``kv``.

    >>> trelok.kvp(0, 1.0)   # -K_1(1)
    -0.6019072301972346
    """
    return _derivative("kvp", "kv", v, z, n, method, threshold)


def h1vp(v, z, n=1, method="accurate", threshold=30.0):
    """Derivative of H1_v(z) with respect to z: (H1_(v-1)(z) - H1_(v+1)(z)) / 2; always complex.

    ``n=0`` gives H1_v itself. Domain as ``hankel1``.

    >>> trelok.h1vp(0, 1.0)   # -H1_1(1)
    (-0.44005058574493355+0.7812128213002889j)
    """
    return _derivative("h1vp", "hankel1", v, z, n, method, threshold)


def h2vp(v, z, n=1, method="accurate", threshold=30.0):
    """Derivative of H2_v(z) with respect to z: (H2_(v-1)(z) - H2_(v+1)(z)) / 2; always complex.

    ``n=0`` gives H2_v itself. Domain as ``hankel2``.

    >>> trelok.h2vp(0, 1.0)   # -H2_1(1)
    (-0.44005058574493355-0.7812128213002889j)
    """
    return _derivative("h2vp", "hankel2", v, z, n, method, threshold)


def gamma(z, method="accurate", threshold=30.0):
    """The Gamma function, Gamma(z) = integral_0^inf t^(z-1) e^(-t) dt (continued analytically).

    Relative error about 1e-16; at the poles z = 0, -1, -2, ... the value is inf (a fault).

    >>> trelok.gamma(0.5)   # sqrt(pi)
    1.772453850905516
    """
    return _evaluate("gamma", None, z, method, threshold)


def jv_zeros(v, n, derivative=False):
    """The first n positive zeros of J_v(x) (or of J'_v(x) with ``derivative=True``), real order v.

    Every sign change of the sampled function is refined by Brent's method on the accurate J_v
    (or J'_v) to a relative precision of 1e-14. |v| <= 100; x = 0 is never counted. Returns a
    float64 array of length n.

    >>> trelok.jv_zeros(0.5, 3)   # k pi
    array([3.14159265, 6.28318531, 9.42477796])
    """
    if isinstance(v, bool) or not isinstance(v, _numbers.Real):
        raise TypeError("jv_zeros: the order must be a real number, not %s" % type(v).__name__)
    if isinstance(n, bool) or not isinstance(n, _numbers.Integral):
        raise TypeError("jv_zeros: n must be an integer, not %s" % type(n).__name__)
    v = float(v)
    if not abs(v) <= _trelok.max_real_order:
        raise ValueError("jv_zeros: the order must lie in [-%g, %g], not %r"
                         % (_trelok.max_real_order, _trelok.max_real_order, v))
    if n < 1:
        raise ValueError("jv_zeros: n must be positive, not %d" % n)
    zeros = _np.array(_trelok.jv_zeros(v, int(n), bool(derivative)), dtype=_np.float64)
    if len(zeros) < n:
        raise ValueError("jv_zeros: only %d zeros lie below the largest argument %g"
                         % (len(zeros), _trelok.max_argument))
    return zeros
