-- The demo's hand-numbered rows (boxes 9501-9743 of 0008-0010, quartering
-- rows 9601-9615, reception items 9741-9743) were written above where the
-- sequences stood, so a demo plant that records for long enough (about
-- 9,500 weighings: a load run) reaches them and every further recording
-- fails on a duplicate key.  The sequences that number those tables start
-- past every hand-numbered row, with room for rows numbered by hand later.
--
-- Applied once per database after the earlier demo files, as postgres, in
-- one transaction.

SELECT setval('kavro_pcp.sq_lote_entrada',
              GREATEST(100000, (SELECT max(id_lote_entrada) FROM kavro_pcp.lote_entrada)));
SELECT setval('kavro_pcp.sq_quarteio',
              GREATEST(100000, (SELECT max(id_quarteio) FROM kavro_pcp.quarteio)));
SELECT setval('kavro_ven.sq_item_recepcao_produto',
              GREATEST(100000, (SELECT max(id_item_recepcao_produto) FROM kavro_ven.item_recepcao_produto)));
-- The return label layout of 0011 was numbered by hand past its
-- sequences too (the layout editor numbers from them).
SELECT setval('kavro_ven.sq_layout_exp_registro',
              GREATEST((SELECT last_value FROM kavro_ven.sq_layout_exp_registro),
                       (SELECT max(id_layout_exp_registro) FROM kavro_ven.layout_exp_registro)));
SELECT setval('kavro_ven.sq_layout_exp_campo',
              GREATEST((SELECT last_value FROM kavro_ven.sq_layout_exp_campo),
                       (SELECT max(id_layout_exp_campo) FROM kavro_ven.layout_exp_campo)));
