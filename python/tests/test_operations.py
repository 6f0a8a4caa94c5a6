"""The derivative, smoothing and normalising: bit for bit as the window computes them, and
against an independent computation in numpy."""
import numpy
import pytest

import lumo


def test_the_derivative_is_the_windows(data):
    for name in ["asc_500_110s.ASC", "peaks_lorentz.ASC", "asc_small.ASC"]:
        s = lumo.read_spectrum(data(name))
        shown, messages = lumo._window.derivative(data(name))
        assert messages == []
        assert lumo.derivative(s, points=5).tobytes() == shown.tobytes(), name


def slopes(x, y):
    """The least-squares slope through the 5-point window of each point: centred where it can
    be, points 1 and 2 taking 1..5, the last two repeating the slope of point N - 2."""
    n = len(y)
    out = numpy.empty(n)
    for i in range(n):
        c = min(max(i, 2), n - 3)
        out[i] = numpy.polyfit(x[c - 2:c + 3], y[c - 2:c + 3].astype(float), 1)[0]
    return out


def test_the_derivative_is_the_slope_of_the_least_squares_line(data):
    s = lumo.read_spectrum(data("peaks_gauss.ASC"))
    expected = slopes(s.wavelength, s.intensity)
    numpy.testing.assert_allclose(lumo.derivative(s), expected, rtol=1e-5,
                                  atol=1e-6 * numpy.abs(expected).max())


def test_a_line_has_its_slope_everywhere():
    x = 400 + numpy.arange(1000) * 0.4
    s = lumo.Spectrum(0.5 * (x - 400), 400, 800)
    # The intensities are float32 (up to 200, half a unit 7.6e-6): over a window of 5 points
    # 0.4 nm apart the slope can move by 2.4 x 7.6e-6 / 1.6 = 1.1e-5.
    numpy.testing.assert_allclose(lumo.derivative(s), 0.5, rtol=0, atol=1.2e-5)


@pytest.mark.parametrize("intensity,start,end,text", [
    ([1.0], 400, 800, "No se puede calcular la derivada de un espectro de un solo punto."),
    ([1.0, 2, 3], 500, 500, "No se puede calcular la derivada: el rango del espectro está "
                            "vacío (la longitud de onda inicial es igual a la final)."),
])
def test_the_derivative_refuses_as_the_window(intensity, start, end, text):
    with pytest.raises(lumo.RunError) as raised:
        lumo.derivative(lumo.Spectrum(intensity, start, end))
    assert (raised.value.number, raised.value.message) == (5, text)


def test_only_the_windows_five_points():
    with pytest.raises(ValueError):
        lumo.derivative(lumo.Spectrum([1, 2, 3, 4, 5, 6], 400, 800), points=7)


def smoothed(y):
    """One pass in increasing order, each point the mean of its neighbours within two points
    as they stand (the left ones already smoothed), in double, stored as float32."""
    e = y.astype(numpy.float32).copy()
    n = len(e)
    for i in range(n):
        lo, hi = max(0, i - 2), min(n - 1, i + 2)
        e[i] = numpy.float32(sum(float(v) for v in e[lo:hi + 1]) / (hi - lo + 1))
    return e


@pytest.mark.parametrize("n", [1, 2, 3, 4, 5, 6, 300])
def test_smoothing_is_one_pass_of_running_means(n):
    rng = numpy.random.default_rng(n)
    y = rng.normal(3, 1, n).astype(numpy.float32)
    got = lumo.smooth(lumo.Spectrum(y, 400, 800)).intensity
    # Sums of five floats in double and one division: exact up to the order of the additions.
    numpy.testing.assert_allclose(got, smoothed(y), rtol=2e-7)


def test_normalising_makes_the_largest_quotient_10():
    x = numpy.linspace(1, 2, 200, dtype=numpy.float32)
    r = numpy.linspace(3, 1, 200, dtype=numpy.float32)
    got = lumo.normalise(lumo.Spectrum(x, 400, 800), lumo.Spectrum(r, 400, 800)).intensity
    q = x.astype(float) / r.astype(float)
    q = q.astype(numpy.float32).astype(float)
    numpy.testing.assert_allclose(got, q * 10 / q.max(), rtol=1e-7)
    assert got.max() == numpy.float32(10)


@pytest.mark.parametrize("reference,end,number", [
    ([1.0, 0.0, 2.0], 800, 11),   # a zero in the reference: division by zero
    ([1.0, 1.0], 800, 5),         # another number of points
    ([1.0, 1.0, 1.0], 801, 5),    # another range
])
def test_normalising_refuses_what_the_window_refuses(reference, end, number):
    s = lumo.Spectrum([1.0, 2.0, 3.0], 400, 800)
    with pytest.raises(lumo.RunError) as raised:
        lumo.normalise(s, lumo.Spectrum(reference, 400, end))
    assert raised.value.number == number
