-- Template labels: finished printer code stored with a layout for each
-- printer resolution, filled from the layout's data query.  The register
-- and field layouts (0010) read the same data query.
ALTER TABLE kavro_ven.layout_exp
    -- the data query; named parameters as :NAME
    ADD COLUMN IF NOT EXISTS sql                     text,
    -- 1 = template layout (printer code with placeholders); other values
    -- and null = register/field layout
    ADD COLUMN IF NOT EXISTS novo_layout             smallint,
    -- template code per printer resolution
    ADD COLUMN IF NOT EXISTS layout_etiqueta         text,
    ADD COLUMN IF NOT EXISTS layout_etiqueta_300dpi  text,
    ADD COLUMN IF NOT EXISTS layout_etiqueta_600dpi  text;
