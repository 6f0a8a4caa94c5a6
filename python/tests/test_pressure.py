"""The cell pressure from the ruby line, as the window "Cálculo de la presión" gives it (in
GPa, float64, where the window shows kbar), against the scales' published formulas written out
here; one wavelength or an array of them."""
import numpy
import pytest

import lumo


def power_scale(lam, lam0, a, b):
    """Mao 1986 / Dewaele 2008: P = (A/B)((λ/λ0)^B − 1) GPa."""
    return a / b * ((lam / lam0) ** b - 1)


def ruby2020(lam, lam0):
    x = (lam - lam0) / lam0
    return 1870 * x * (1 + 5.63 * x)


def datchi(t):
    d = t - 296
    if t < 50:
        return -0.887
    if t < 296:
        return 0.00664 * d + 6.76e-6 * d**2 - 2.33e-8 * d**3
    return 0.00746 * d - 3.01e-6 * d**2 + 8.76e-9 * d**3


@pytest.mark.parametrize("lam", [690.0, 695.38, 699.38, 714.38, 724.38])
def test_each_scale_from_the_spectrometer_reading(lam):
    lam0 = 694.38
    cases = {"laboratory": power_scale(lam, lam0, 1904, 7.665),
             "mao1986": power_scale(lam, lam0, 1904, 7.665),
             "dewaele2008": power_scale(lam, lam0, 1920, 9.61),
             "ruby2020": ruby2020(lam, lam0)}
    for scale, expected in cases.items():
        got = lumo.ruby_pressure(lam, scale=scale)
        assert type(got) is float  # a Python float, in double precision
        assert got == pytest.approx(expected, rel=1e-12, abs=1e-12), scale


@pytest.mark.parametrize("ruby,scale,expected_kbar", [
    (696.225, "laboratory", 50.0), (696.225, "mao1986", 50.48078),
    (696.225, "dewaele2008", 51.03558), (696.225, "ruby2020", 49.87395),
    (704.40, "laboratory", 273.9726), (704.40, "mao1986", 287.7163)])
def test_against_the_neon_line(ruby, scale, expected_kbar):
    # The kbar the window shows, in GPa.
    got = lumo.ruby_pressure(ruby, neon_nm=703.24, scale=scale)
    assert got == pytest.approx(expected_kbar / 10, rel=1e-6)


def test_ten_gpa_is_ten_gpa():
    # The wavelength of R1 at 10 GPa on the Mao scale with the laboratory's zero, 694.38 nm.
    lam = 694.38 * (1 + 7.665 * 10 / 1904) ** (1 / 7.665)
    assert lumo.ruby_pressure(lam, scale="mao1986") == pytest.approx(10, rel=1e-13)


def test_an_array_of_wavelengths_gives_an_array_of_pressures():
    lam = numpy.linspace(694.0, 705.0, 12).reshape(3, 4)
    got = lumo.ruby_pressure(lam, scale="dewaele2008", temperature_k=77)
    assert got.shape == (3, 4) and got.dtype == numpy.float64
    expected = [lumo.ruby_pressure(float(x), scale="dewaele2008", temperature_k=77)
                for x in lam.ravel()]
    numpy.testing.assert_array_equal(got.ravel(), expected)
    assert lumo.ruby_pressure([699.38], scale="mao1986").shape == (1,)
    # Against the neon line: one neon line for all, or one a ruby line.
    neon = numpy.array([703.24, 703.25, 703.26])
    both = lumo.ruby_pressure(numpy.array([696.2, 696.3, 696.4]), neon_nm=neon)
    numpy.testing.assert_allclose(both, (numpy.array([696.2, 696.3, 696.4]) - neon + 8.84)
                                  / 0.0365 / 10, rtol=1e-12)
    one = lumo.ruby_pressure(numpy.array([696.2, 696.3]), neon_nm=703.24)
    numpy.testing.assert_allclose(one, (numpy.array([696.2, 696.3]) - 703.24 + 8.84) / 0.365,
                                  rtol=1e-12)


def test_an_array_names_the_element_without_a_pressure():
    with pytest.raises(ValueError, match="elemento 2"):
        lumo.ruby_pressure(numpy.array([699.0, 698.0, -1.0]), scale="mao1986")
    with pytest.raises(ValueError, match="finite"):
        lumo.ruby_pressure(numpy.array([699.0, numpy.nan]))


@pytest.mark.parametrize("t", [10, 50, 77, 150, 296, 400, 600])
def test_temperature_shift_is_subtracted_from_the_line(t):
    # As Datchi et al. (2007) use it: the scale applied to λ - Δλ(T) against the ambient λ0.
    assert lumo.temperature_shift(t) == pytest.approx(datchi(t), abs=1e-12)
    assert lumo.ruby_pressure(699.38, scale="mao1986", temperature_k=t) == pytest.approx(
        power_scale(699.38 - datchi(t), 694.38, 1904, 7.665), rel=1e-6)


def test_a_measured_zero_replaces_the_laboratorys():
    got = lumo.ruby_pressure(697.834, scale="mao1986", lambda0_nm=694.25)
    assert got == pytest.approx(power_scale(697.834, 694.25, 1904, 7.665), rel=1e-6)


@pytest.mark.parametrize("kwargs", [dict(temperature_k=0), dict(temperature_k=901),
                                    dict(lambda0_nm=-1), dict(lambda0_nm=float("nan"))])
def test_refusals_are_value_errors_with_the_windows_text(kwargs):
    with pytest.raises(lumo.ArgumentError) as raised:
        lumo.ruby_pressure(699.38, scale="mao1986", **kwargs)
    assert isinstance(raised.value, ValueError) and isinstance(raised.value, lumo.RunError)
    assert raised.value.number == 5 and raised.value.message


def test_no_pressure_without_a_wavelength():
    with pytest.raises(ValueError):
        lumo.ruby_pressure(-5.0)
    with pytest.raises(ValueError):
        lumo.ruby_pressure(699.38, scale="kbar")
    with pytest.raises(TypeError):
        lumo.ruby_pressure("699.38")
